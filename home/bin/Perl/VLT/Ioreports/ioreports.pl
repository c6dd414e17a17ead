# "Globals Used": for every function the global objects it reads (its
# inputs) and the ones it sets or modifies (its outputs), into the directory
# Zp_IoreportsOutputDir: ioreports.html lists the functions that touch
# globals, and each of them has its page io<N>/io<id>.html (N the entity id
# divided by 1000), which the entity pages of the navigational site link.
# With Zp_IoreportsShowComments on, a function's page shows its comments.
use strict;
use warnings;

use Kenwise::Report
    qw(html setting say progress output_dir open_output page_begin page_end entity_location entity_comments);

my $dir = output_dir('Zp_IoreportsOutputDir');
my $db = Kenwise::Db->current or die "no database is open\n";
my $comments = setting('Zp_IoreportsShowComments', '0') =~ /^1/;
my $GLOBALS = 'Object Global ~Unknown ~Unresolved';

my @functions = sort { lc($a->longname) cmp lc($b->longname) || $a->id <=> $b->id }
    $db->ents('Function ~Unknown ~Unresolved');

my @rows;
for my $i (0 .. $#functions) {
    last if progress($i / @functions);
    my $function = $functions[$i];
    my @inputs = globals($function, 'Use');
    my @outputs = globals($function, 'Set, Modify');
    next unless @inputs || @outputs;
    my $page = sprintf('io%d/io%d.html', int($function->id / 1000), $function->id);
    function_page($function, $page, \@inputs, \@outputs);
    push @rows, [$function, $page, scalar @inputs, scalar @outputs];
}

my $out = open_output($dir, 'ioreports.html');
page_begin($out, 'Globals Used');
print $out "<h1>Globals Used</h1>\n";
printf $out "<p>%d of %d functions read or set global objects.</p>\n", scalar @rows, scalar @functions;
if (@rows) {
    print $out qq{<table class="report">\n<tr><th>Function</th><th>Defined</th><th>Reads</th><th>Sets</th></tr>\n};
    for my $row (@rows) {
        my ($function, $page, $inputs, $outputs) = @$row;
        printf $out qq{<tr><td><a href="%s">%s</a></td><td>%s</td><td>%d</td><td>%d</td></tr>\n}, html($page),
            html($function->longname), html(entity_location($function)), $inputs, $outputs;
    }
    print $out "</table>\n";
}
page_end($out);
close $out or die "cannot write $dir/ioreports.html: $!\n";
say(sprintf('Globals Used: %d functions', scalar @rows));
progress(1);

# The globals a function references by the kinds: [name, type, file, line]
# once per global, at its first reference.
sub globals {
    my ($function, $kinds) = @_;
    my %seen;
    my @found;
    for my $ref ($function->refs($kinds, $GLOBALS)) {
        my $global = $ref->ent or next;
        next if $seen{ $global->id }++;
        my $file = $ref->file;
        push @found, [$global->longname, $global->type, $file ? $file->relname : '', $ref->line];
    }
    return sort { lc($a->[0]) cmp lc($b->[0]) } @found;
}

sub function_page {
    my ($function, $page, $inputs, $outputs) = @_;
    my $out = open_output($dir, $page);
    my $name = $function->longname;
    page_begin($out, "Globals Used: $name");
    print $out '<h1>Globals Used by ', html($name), "</h1>\n";
    my $where = entity_location($function);
    print $out '<p>', html($function->kindname), length $where ? ', defined at ' . html($where) : '', "</p>\n";
    if ($comments) {
        my $text = entity_comments($function, 'before');
        print $out '<pre class="comment">', html($text), "</pre>\n" if defined $text;
    }
    for my $part (['Reads (inputs)', $inputs], ['Sets (outputs)', $outputs]) {
        my ($heading, $list) = @$part;
        print $out '<h2>', html($heading), "</h2>\n";
        unless (@$list) {
            print $out qq{<p class="note">none</p>\n};
            next;
        }
        print $out qq{<table class="report">\n<tr><th>Global</th><th>Type</th><th>First at</th></tr>\n};
        for my $global (@$list) {
            printf $out "<tr><td>%s</td><td>%s</td><td>%s:%d</td></tr>\n", html($global->[0]), html($global->[1]),
                html($global->[2]), $global->[3];
        }
        print $out "</table>\n";
    }
    print $out qq{<p><a href="../ioreports.html">All functions</a></p>\n};
    page_end($out);
    close $out or die "cannot write $dir/$page: $!\n";
}
