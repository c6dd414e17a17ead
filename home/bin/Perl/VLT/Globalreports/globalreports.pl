# "Globals Report": every global object of the project with where it is
# defined, where it is set (the functions that set or modify it, with file
# and line) and where it is used, into globalreports.html of the directory
# Zp_GlobalreportsOutputDir.
use strict;
use warnings;

use Kenwise::Report qw(html say progress output_dir open_output page_begin page_end entity_location);

my $dir = output_dir('Zp_GlobalreportsOutputDir');
my $db = Kenwise::Db->current or die "no database is open\n";

my @globals = sort { lc($a->longname) cmp lc($b->longname) || $a->id <=> $b->id }
    $db->ents('Object Global ~Unknown ~Unresolved');

my $out = open_output($dir, 'globalreports.html');
page_begin($out, 'Globals Report');
print $out "<h1>Globals Report</h1>\n";
printf $out "<p>%d global object%s.</p>\n", scalar @globals, @globals == 1 ? '' : 's';

if (@globals) {
    # The summary table, each row linking its section.
    print $out qq{<table class="report">\n<tr><th>Global</th><th>Type</th><th>Defined</th>}
        . qq{<th>Set</th><th>Used</th></tr>\n};
    my @sections;
    for my $i (0 .. $#globals) {
        last if progress($i / @globals);
        my $global = $globals[$i];
        my @set = places($global, 'Setby, Modifyby');
        my @used = places($global, 'Useby');
        printf $out qq{<tr><td><a href="#g%d">%s</a></td><td>%s</td><td>%s</td><td>%d</td><td>%d</td></tr>\n},
            $global->id, html($global->longname), html($global->type), html(entity_location($global)),
            scalar @set, scalar @used;
        push @sections, [$global, \@set, \@used];
    }
    print $out "</table>\n";

    for my $section (@sections) {
        my ($global, $set, $used) = @$section;
        printf $out qq{<h2><a name="g%d">%s</a></h2>\n}, $global->id, html($global->longname);
        print $out '<p>', html($global->kindname), ' ', html($global->type);
        my $where = entity_location($global);
        print $out ', defined at ', html($where) if length $where;
        print $out "</p>\n";
        place_table($out, 'Set in', $set);
        place_table($out, 'Used in', $used);
    }
}
page_end($out);
close $out or die "cannot write $dir/globalreports.html: $!\n";
say(sprintf('Globals Report: %d global objects', scalar @globals));
progress(1);

# The references of a kind to the global: [function, file, line] once per
# place, in file and line order; a reference from outside any function (an
# initialiser) is at file scope.
sub places {
    my ($global, $kinds) = @_;
    my (@places, %seen);
    for my $ref ($global->refs($kinds)) {
        my $by = $ref->ent;
        my $file = $ref->file;
        my $name = !$by ? '' : $by->kindname =~ /File/ ? '(file scope)' : $by->longname;
        my $place = [$name, $file ? $file->relname : '', $ref->line];
        push @places, $place unless $seen{ join "\0", @$place }++;
    }
    return sort { $a->[1] cmp $b->[1] || $a->[2] <=> $b->[2] } @places;
}

sub place_table {
    my ($out, $heading, $places) = @_;
    unless (@$places) {
        print $out '<p class="note">', html($heading), ": nowhere</p>\n";
        return;
    }
    print $out qq{<table class="report">\n<tr><th>}, html($heading), "</th><th>File</th><th>Line</th></tr>\n";
    for my $place (@$places) {
        printf $out "<tr><td>%s</td><td>%s</td><td>%d</td></tr>\n", html($place->[0]), html($place->[1]),
            $place->[2];
    }
    print $out "</table>\n";
}
