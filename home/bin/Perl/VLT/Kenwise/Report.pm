# Kenwise::Report: what the report scripts of the installation share.
#
# The publishing run starts the report scripts without arguments: their
# settings are project keys (project_lookup), their messages go out through
# Kenwise::Api::print and their progress through gui_progress_bar, whose
# non-zero answer means the run was cancelled or failed and the script should
# stop. Everything a script writes into a page goes through html(), and every
# file it writes is opened through open_output(), which keeps it inside the
# script's output directory.
package Kenwise::Report;

use strict;
use warnings;

use Cwd ();
use File::Basename ();
use File::Path ();
use File::Spec;
use POSIX ();

our @EXPORT_OK = qw(html setting settings say progress stopped yield_now open_output output_dir
                    page_begin page_end entity_location entity_comments safe_name);

sub import {
    my $class  = shift;
    my $caller = caller;
    no strict 'refs';
    for my $name (@_ ? @_ : @EXPORT_OK) {
        die "Kenwise::Report does not export $name\n" unless grep { $_ eq $name } @EXPORT_OK;
        *{"${caller}::$name"} = \&{"Kenwise::Report::$name"};
    }
}

# Text made safe for HTML: the five special characters as entities, any
# other control character dropped.
sub html {
    my ($text) = @_;
    return '' unless defined $text;
    $text =~ s/&/&amp;/g;
    $text =~ s/</&lt;/g;
    $text =~ s/>/&gt;/g;
    $text =~ s/"/&quot;/g;
    $text =~ s/'/&#39;/g;
    $text =~ s/[\x00-\x08\x0B\x0C\x0E-\x1F\x7F]//g;
    return $text;
}

# One project key's value (the first when it is a list); the default when
# the project gives none.
sub setting {
    my ($key, $default) = @_;
    my @values = Kenwise::Api::project_lookup($key);
    return defined $values[0] && length $values[0] ? $values[0] : $default;
}

# A list key's values.
sub settings {
    my ($key) = @_;
    return grep { defined && length } Kenwise::Api::project_lookup($key);
}

# A message of the script to the run's log (one line, no newline needed).
sub say {
    my ($text) = @_;
    $text =~ s/\n+\z// if defined $text;
    Kenwise::Api::print(defined $text ? $text : '');
}

my $stopped = 0;

# Reports progress (a fraction 0..1); true once the run wants the script to
# stop, which it then should, quietly.
sub progress {
    my ($fraction) = @_;
    return 1 if $stopped;
    $fraction = 0 if $fraction < 0;
    $fraction = 1 if $fraction > 1;
    $stopped = 1 if Kenwise::Api::gui_progress_bar($fraction);
    return $stopped;
}

sub stopped { $stopped }

sub yield_now { Kenwise::Api::gui_yield() }

# The output directory of a project key (relative to the current directory
# unless absolute), created when missing. Dies when the key is not set or
# the directory cannot be made, naming the key.
sub output_dir {
    my ($key) = @_;
    my $dir = setting($key, '');
    die "$key is not set: no output directory\n" unless length $dir;
    $dir = File::Spec->rel2abs($dir);
    File::Path::make_path($dir) unless -d $dir;
    die "cannot create the output directory $dir\n" unless -d $dir;
    return $dir;
}

# A name made safe as one file name: letters, digits, '.', '_' and '-' stay,
# anything else becomes '_', and a name of dots only is prefixed.
sub safe_name {
    my ($name) = @_;
    $name = '' unless defined $name;
    $name =~ s/[^A-Za-z0-9._-]/_/g;
    $name = "_$name" if $name =~ /^\.*\z/;
    return $name;
}

# Opens dir/relative for writing (creating the directories between them)
# and returns the handle. The relative path may not be absolute or hold "..",
# and the file must end up inside dir even when a directory on the way is a
# symbolic link; a link in the file's own place is replaced, never followed.
sub open_output {
    my ($dir, $relative, $binary) = @_;
    die "output path $relative is not relative to $dir\n"
        if File::Spec->file_name_is_absolute($relative) || grep { $_ eq '..' } split m{[/\\]}, $relative;
    my $path = File::Spec->catfile($dir, $relative);
    my $parent = File::Basename::dirname($path);
    File::Path::make_path($parent) unless -d $parent;
    my $root = Cwd::realpath($dir);
    my $real = Cwd::realpath($parent);
    die "output path $relative leaves $dir\n"
        unless defined $root && defined $real && ($real eq $root || index($real, "$root/") == 0);
    unlink $path if -l $path;
    open my $out, '>', $path or die "cannot write $path: $!\n";
    binmode $out if $binary;
    return $out;
}

# The head of an HTML page (HTML 4.01, the title escaped) with the style the
# report pages share.
sub page_begin {
    my ($out, $title) = @_;
    print $out qq{<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">\n<html>\n<head>\n};
    print $out qq{<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1">\n};
    print $out '<title>', html($title), "</title>\n";
    print $out <<'STYLE';
<style type="text/css">
body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; background: #ffffff; color: #000000; }
h1 { font-size: 16pt; color: #000061; }
h2 { font-size: 12pt; color: #000061; border-bottom: 1px solid #ccccee; margin-top: 18pt; }
table.report { border-collapse: collapse; }
table.report th { background: #ccccee; text-align: left; padding: 2px 6px; }
table.report td { border-bottom: 1px solid #eeeeee; padding: 2px 6px; vertical-align: top; }
.note { color: #808080; font-size: 9pt; }
pre.comment { font-family: "Courier New", Courier, monospace; font-size: 9pt; background: #f4f4fa; padding: 4px; }
</style>
STYLE
    print $out "</head>\n<body>\n";
}

sub page_end {
    my ($out) = @_;
    my $when = POSIX::strftime('%d-%b-%Y at %H:%M:%S', localtime);
    print $out qq{<p class="note">Generated $when</p>\n</body>\n</html>\n};
}

# Where an entity is defined (else declared): "file:line", or '' when the
# database does not know.
sub entity_location {
    my ($ent) = @_;
    for my $kinds ('Definein', 'Declarein') {
        my $ref = $ent->ref($kinds);
        next unless $ref;
        my $file = $ref->file;
        return $file ? $file->relname . ':' . $ref->line : '';
    }
    return '';
}

# An entity's comments: those on the side asked for ("after" or "before"
# the declaration), else those on the other side (a project analysed with the
# other association has only those); undef when it has none.
sub entity_comments {
    my ($ent, $side) = @_;
    $side = 'before' unless defined $side && $side eq 'after';
    for my $try ($side, $side eq 'after' ? 'before' : 'after') {
        my $text = $ent->comments($try);
        return $text if defined $text && $text =~ /\S/;
    }
    return undef;
}

1;
