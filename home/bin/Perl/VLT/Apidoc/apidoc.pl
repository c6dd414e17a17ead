# The API documentation: index.html in the directory Apidoc_OutputDir with
# the project's namespaces, classes (with their public members, and the
# protected ones with Apidoc_ShowProtectedMembers), global functions, types
# and global objects, each with the comments the analysis associated with it
# (Apidoc_CommentAssociation "after" or "before", else the other side). The Apidoc_Document* keys
# choose the sections, Apidoc_ShowParameterNames and
# Apidoc_ShowParameterDetail how functions are shown. With
# Apidoc_ChmCreateOutput "1" an HTML Help project apidoc.hhp (and its
# contents file apidoc.hhc) is written beside it for the HTML Help compiler.
use strict;
use warnings;

use File::Basename ();

use Kenwise::Report
    qw(html setting say progress output_dir open_output page_begin page_end entity_location entity_comments);

my $dir = output_dir('Apidoc_OutputDir');
my $db = Kenwise::Db->current or die "no database is open\n";
my $project = File::Basename::basename($db->name, '.kdc', '.kda');
my $association = setting('Apidoc_CommentAssociation', 'after') =~ /^b/i ? 'before' : 'after';
my $names = on('Apidoc_ShowParameterNames');
my $detail = on('Apidoc_ShowParameterDetail');
my $protected = on('Apidoc_ShowProtectedMembers');
my $NOT_REAL = '~Unknown ~Unresolved ~Unnamed';

my @sections = (
    ['namespaces', 'Namespaces', 'Apidoc_DocumentNamespaces', "Namespace $NOT_REAL"],
    ['classes', 'Classes', 'Apidoc_DocumentClasses',
        "Class Type $NOT_REAL, Struct Type $NOT_REAL, Union Type $NOT_REAL"],
    ['functions', 'Functions', 'Apidoc_DocumentGlobalFunctions', "Function ~Member ~Static $NOT_REAL"],
    ['types', 'Types', 'Apidoc_DocumentTypes', "Typedef Type ~Member $NOT_REAL, Enum Type ~Member $NOT_REAL"],
    ['globals', 'Global Objects', 'Apidoc_DocumentGlobalObjects', "Object Global ~Static $NOT_REAL"],
);
@sections = grep { on($_->[2]) } @sections;

my $out = open_output($dir, 'index.html');
my $title = "API Documentation: $project";
page_begin($out, $title);
print $out '<h1>', html($title), "</h1>\n";
my %entities;
for my $section (@sections) {
    my ($anchor, $heading, undef, $kinds) = @$section;
    $entities{$anchor} = [sort { lc($a->longname) cmp lc($b->longname) || $a->id <=> $b->id } $db->ents($kinds)];
}
# The contents: one link per section.
print $out "<ul>\n";
for my $section (@sections) {
    my ($anchor, $heading) = @$section;
    printf $out qq{<li><a href="#%s">%s</a> (%d)</li>\n}, $anchor, html($heading), scalar @{ $entities{$anchor} };
}
print $out "</ul>\n";

my $done = 0;
my $total = 0;
$total += @{ $entities{$_} } for keys %entities;
SECTION: for my $section (@sections) {
    my ($anchor, $heading) = @$section;
    printf $out qq{<h2><a name="%s">%s</a></h2>\n}, $anchor, html($heading);
    my $list = $entities{$anchor};
    print $out qq{<p class="note">none</p>\n} unless @$list;
    for my $ent (@$list) {
        last SECTION if progress($done++ / ($total || 1));
        document($out, $ent, $anchor eq 'classes');
    }
}
page_end($out);
close $out or die "cannot write $dir/index.html: $!\n";
help_project() if setting('Apidoc_ChmCreateOutput', '1') =~ /^1/;
say(sprintf('ApiDoc: %d entities documented', $done));
progress(1);

sub on { setting($_[0], '1') =~ /^1/ }

# A function's signature: its type, name and parameters (with or without
# their names).
sub signature {
    my ($ent) = @_;
    my $type = $ent->type;
    my $parameters = $ent->parameters($names ? 1 : 0);
    my $text = (defined $type && length $type ? "$type " : '') . $ent->longname;
    $text .= '(' . (defined $parameters ? $parameters : '') . ')' if $ent->kindname =~ /Function/;
    return $text;
}

sub comment {
    my ($out, $ent) = @_;
    my $text = entity_comments($ent, $association);
    print $out '<pre class="comment">', html($text), "</pre>\n" if defined $text;
}

sub document {
    my ($out, $ent, $class) = @_;
    printf $out qq{<h3><a name="e%d">%s</a></h3>\n}, $ent->id, html($ent->longname);
    my $kind = $ent->kindname;
    my $where = entity_location($ent);
    print $out '<p><code>', html($kind =~ /Function/ ? signature($ent) : join(' ', grep { defined && length }
        $ent->type, $ent->longname)), '</code><br><span class="note">', html($ent->kind->longname),
        length $where ? ', ' . html($where) : '', "</span></p>\n";
    comment($out, $ent);
    parameters($out, $ent) if $detail && $kind =~ /Function/;
    members($out, $ent) if $class;
}

sub parameters {
    my ($out, $ent) = @_;
    my @parameters = $ent->ents('Define', 'Parameter');
    return unless @parameters;
    print $out qq{<table class="report">\n<tr><th>Parameter</th><th>Type</th></tr>\n};
    printf $out "<tr><td>%s</td><td>%s</td></tr>\n", html($_->name), html($_->type) for @parameters;
    print $out "</table>\n";
}

# The members of a class: public ones, and protected ones when asked for.
sub members {
    my ($out, $class) = @_;
    my %seen;
    my @members = grep { !$seen{ $_->id }++ } $class->ents('Define, Declare', "Member $NOT_REAL");
    @members = grep { my $k = $_->kindname; $k !~ /Private/ && ($protected || $k !~ /Protected/) } @members;
    return unless @members;
    print $out qq{<table class="report">\n<tr><th>Member</th><th>Kind</th><th>Comment</th></tr>\n};
    for my $member (@members) {
        my $text = entity_comments($member, $association);
        printf $out "<tr><td><code>%s</code></td><td>%s</td><td>%s</td></tr>\n",
            html($member->kindname =~ /Function/ ? signature($member) : join(' ', grep { defined && length }
                $member->type, $member->name)),
            html($member->kindname), html(defined $text ? $text : '');
    }
    print $out "</table>\n";
}

# The HTML Help project of the documentation and its table of contents.
sub help_project {
    (my $name = $project) =~ s/[\x00-\x1F\x7F]+/ /g;  # one line of the project file
    my $hhp = open_output($dir, 'apidoc.hhp');
    print $hhp "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=apidoc.chm\r\n"
        . "Contents file=apidoc.hhc\r\nDefault topic=index.html\r\nDisplay compile progress=No\r\n"
        . "Language=0x409 English (United States)\r\nTitle=API Documentation: $name\r\n\r\n"
        . "[FILES]\r\nindex.html\r\n";
    close $hhp or die "cannot write $dir/apidoc.hhp: $!\n";
    my $hhc = open_output($dir, 'apidoc.hhc');
    print $hhc qq{<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">\n<HTML>\n<BODY>\n<UL>\n};
    print $hhc entry(html("API Documentation: $project"), 'index.html');
    print $hhc "<UL>\n";
    print $hhc entry(html($_->[1]), "index.html#$_->[0]") for @sections;
    print $hhc "</UL>\n</UL>\n</BODY>\n</HTML>\n";
    close $hhc or die "cannot write $dir/apidoc.hhc: $!\n";
}

sub entry {
    my ($name, $local) = @_;
    return qq{<LI> <OBJECT type="text/sitemap">\n<param name="Name" value="$name">\n}
        . qq{<param name="Local" value="$local">\n</OBJECT>\n};
}
