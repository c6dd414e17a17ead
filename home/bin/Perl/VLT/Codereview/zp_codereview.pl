# The code review: the files of Cr_Sources printed into the PDF file
# Cr_PdfOutputFile, for reading and annotating on paper.
#
# A cover page names the project, the code set (Cr_Codeset), the date and the
# classification (Cr_Classification) and lists the files; then each file
# follows with numbered lines (tabs expanded to Cr_Tabsize), long lines
# wrapped, and structure bars beside the text that show how deep each line
# is nested in braces (Cr_StructureBars and the Cr_StructureBar* keys). The
# pages have the size, orientation and margins of Cr_PageSize,
# Cr_PageOrientation and Cr_Margin* (inches). With Cr_PdfPerFile "1" every
# file gets a PDF of its own in the directory named like the output file,
# and an HTML page beside the output file (its name ending in ".html") links
# them.
use strict;
use warnings;

use File::Basename ();
use POSIX ();

use Kenwise::PdfWriter;
use Kenwise::Report qw(html setting settings say progress stopped open_output page_begin page_end safe_name);

my %PAGE_SIZES = (
    letter => [612, 792], legal => [612, 1008], tabloid => [792, 1224], ledger => [1224, 792],
    a3 => [842, 1191], a4 => [595, 842], a5 => [420, 595], executive => [522, 756],
);
my %COLOURS = (
    black => [0, 0, 0], gray => [0.5, 0.5, 0.5], grey => [0.5, 0.5, 0.5], blue => [0, 0, 0.8],
    red => [0.8, 0, 0], green => [0, 0.5, 0], navy => [0, 0, 0.38],
);

my $output = setting('Cr_PdfOutputFile', '');
die "Cr_PdfOutputFile is not set\n" unless length $output && $output =~ /\.pdf\z/i;
my @files = settings('Cr_Sources');
my $codeset = setting('Cr_Codeset', '');
my $db = Kenwise::Db->current;
my $project = $db ? File::Basename::basename($db->name, '.kdc', '.kda') : '';
my $classification = setting('Cr_Classification', '');
my $date = POSIX::strftime('%d-%b-%Y', localtime);

my $layout = layout();
my $outDir = File::Basename::dirname($output);
my $outName = File::Basename::basename($output);

if (setting('Cr_PdfPerFile', '0') =~ /^1/) {
    per_file();
} else {
    my $pdf = new_pdf("Code Review: " . ($codeset || $project));
    cover($pdf, \@files);
    for my $i (0 .. $#files) {
        last if progress($i / (@files || 1));
        say("Code review: $files[$i]");
        print_file($pdf, $files[$i]);
    }
    save($pdf, $outName);
}
progress(1);

# ---- layout

sub number_setting {
    my ($key, $default, $least, $most) = @_;
    my $value = setting($key, $default);
    $value = $default unless $value =~ /^\s*\d+(\.\d*)?\s*\z/ || $value =~ /^\s*\.\d+\s*\z/;
    $value += 0;
    $value = $least if $value < $least;
    $value = $most  if $value > $most;
    return $value;
}

sub layout {
    my $size = lc setting('Cr_PageSize', 'letter');
    $size =~ s/\s+//g;
    my ($w, $h) = @{ $PAGE_SIZES{$size} || $PAGE_SIZES{letter} };
    ($w, $h) = ($h, $w) if setting('Cr_PageOrientation', 'Landscape') =~ /^l/i && $w < $h;
    ($w, $h) = ($h, $w) if setting('Cr_PageOrientation', 'Landscape') =~ /^p/i && $w > $h;
    my %l = (width => $w, height => $h);
    for my $side (qw(Top Bottom Left Right)) {
        $l{ lc $side } = 72 * number_setting("Cr_Margin$side", 0.5, 0, 3);
    }
    # The margins leave at least a third of the page.
    for my $pair (['left', 'right', $w], ['top', 'bottom', $h]) {
        my ($a, $b, $extent) = @$pair;
        if ($l{$a} + $l{$b} > $extent * 2 / 3) { $l{$a} = $l{$b} = $extent / 6; }
    }
    $l{tab} = int number_setting('Cr_Tabsize', 8, 1, 16);
    $l{font} = 8;
    $l{leading} = 9.6;
    $l{bars} = setting('Cr_StructureBars', '1') =~ /^1/;
    $l{barWidth} = number_setting('Cr_StructureBarWidth', 0.2, 0.1, 3);
    $l{barSep} = number_setting('Cr_StructureBarSeparation', 3, 1, 12);
    $l{barColour} = $COLOURS{ lc setting('Cr_StructureBarColor', 'black') } || $COLOURS{black};
    $l{barTicks} = setting('Cr_StructureBarHoriz', 'wide') !~ /^(none|0|no)/i;
    $l{gutter} = setting('Cr_StructureBarGutter', '1') =~ /^1/ ? 8 * $l{barSep} + 6 : 4 * $l{barSep} + 4;
    $l{gutter} = 6 unless $l{bars};
    $l{numberWidth} = 6 * 0.6 * $l{font};
    $l{textX} = $l{left} + $l{numberWidth} + $l{gutter};
    $l{columns} = int(($w - $l{right} - $l{textX}) / (0.6 * $l{font}));
    $l{columns} = 20 if $l{columns} < 20;
    $l{firstY} = $h - $l{top} - 28;
    $l{lastY} = $l{bottom} + 22;
    return \%l;
}

sub new_pdf {
    my ($title) = @_;
    return Kenwise::PdfWriter->new(width => $layout->{width}, height => $layout->{height}, title => $title,
        compress => setting('Cr_Compression', '1') !~ /^0/);
}

sub save {
    my ($pdf, $relative) = @_;
    my $out = open_output($outDir, $relative, 1);
    $pdf->save($out);
    close $out or die "cannot write $outDir/$relative: $!\n";
}

# ---- pages

sub centred {
    my ($pdf, $y, $font, $size, $text) = @_;
    my $x = ($layout->{width} - $pdf->text_width($font, $size, $text)) / 2;
    $pdf->text($x < $layout->{left} ? $layout->{left} : $x, $y, $font, $size, $text);
}

# The frame of every page: a heading line with the file and the page number,
# the classification at the foot.
sub frame {
    my ($pdf, $heading) = @_;
    my $page = $pdf->page;
    my $l = $layout;
    my $top = $l->{height} - $l->{top};
    $pdf->text($l->{left}, $top - 10, 'Helvetica-Bold', 9, $heading);
    my $number = "Page $page";
    $pdf->text($l->{width} - $l->{right} - $pdf->text_width('Helvetica', 9, $number), $top - 10, 'Helvetica', 9,
        $number);
    $pdf->line($l->{left}, $top - 15, $l->{width} - $l->{right}, $top - 15, 0.5, [0.5, 0.5, 0.5]);
    $pdf->line($l->{left}, $l->{bottom} + 12, $l->{width} - $l->{right}, $l->{bottom} + 12, 0.5, [0.5, 0.5, 0.5]);
    my $foot = join('   ', grep { length } ($project ? "Project: $project" : ''),
        ($codeset ? "Code set: $codeset" : ''), $date);
    $pdf->text($l->{left}, $l->{bottom}, 'Helvetica', 7, $foot);
    centred($pdf, $l->{bottom}, 'Helvetica-Bold', 8, $classification) if length $classification;
}

sub cover {
    my ($pdf, $files) = @_;
    my $l = $layout;
    $pdf->page;
    my $y = $l->{height} - $l->{top} - 0.22 * ($l->{height} - $l->{top} - $l->{bottom});
    centred($pdf, $y + 40, 'Helvetica-Bold', 12, $classification) if length $classification;
    centred($pdf, $y, 'Helvetica-Bold', 24, 'Code Review');
    $y -= 50;
    for my $row (['Project', $project], ['Code set', $codeset || 'all project files'], ['Date', $date],
                 ['Files', scalar @$files]) {
        centred($pdf, $y, 'Helvetica', 14, "$row->[0]: $row->[1]");
        $y -= 22;
    }
    centred($pdf, $l->{bottom} + 20, 'Helvetica-Bold', 12, $classification) if length $classification;
    # The list of files, continued on further pages as needed.
    $y -= 20;
    for my $file (@$files) {
        if ($y < $l->{lastY}) {
            frame($pdf, 'Files');
            $y = $l->{firstY};
        }
        $pdf->text($l->{left} + 36, $y, 'Courier', 9, $file);
        $y -= 11;
    }
}

# The lines of a file with tabs expanded; undef when it cannot be read.
sub read_lines {
    my ($file) = @_;
    open my $in, '<:raw', $file or return;
    my @lines;
    while (my $line = <$in>) {
        $line =~ s/\r?\n\z//;
        $line =~ s/\r/ /g;
        1 while $line =~ s/^([^\t]*)\t/$1 . (' ' x ($layout->{tab} - length($1) % $layout->{tab}))/e;
        push @lines, $line;
    }
    close $in;
    return \@lines;
}

# How deep each line is nested in braces: for every line the deepest level
# reached on it (a block's bar runs from its '{' line to its '}' line). Braces
# in comments, strings and character constants do not count.
sub nesting {
    my ($lines) = @_;
    my ($depth, $inComment) = (0, 0);
    my (@levels, @opens);
    for my $line (@$lines) {
        my $deepest = $depth;
        my $opened = 0;
        my $i = 0;
        my $n = length $line;
        while ($i < $n) {
            my $c = substr($line, $i, 1);
            if ($inComment) {
                if ($c eq '*' && substr($line, $i + 1, 1) eq '/') { $inComment = 0; $i += 2; next; }
                ++$i;
                next;
            }
            my $two = substr($line, $i, 2);
            if ($two eq '//') { last; }
            if ($two eq '/*') { $inComment = 1; $i += 2; next; }
            if ($c eq '"' || $c eq "'") {
                my $j = $i + 1;
                while ($j < $n) {
                    my $d = substr($line, $j, 1);
                    if ($d eq '\\') { $j += 2; next; }
                    last if $d eq $c;
                    ++$j;
                }
                $i = $j + 1;
                next;
            }
            if ($c eq '{') { ++$depth; $deepest = $depth if $depth > $deepest; $opened = 1; }
            elsif ($c eq '}') { --$depth if $depth > 0; }
            ++$i;
        }
        push @levels, $deepest;
        push @opens, $opened;
    }
    return (\@levels, \@opens);
}

sub print_file {
    my ($pdf, $file) = @_;
    my $l = $layout;
    my $lines = read_lines($file);
    frame($pdf, $file);
    my $y = $l->{firstY};
    unless ($lines) {
        $pdf->text($l->{left}, $y, 'Helvetica', 10, "This file could not be read: $!");
        return;
    }
    my ($levels, $opens) = nesting($lines);
    my $step = $l->{leading};
    for my $index (0 .. $#$lines) {
        my $text = $lines->[$index];
        my $columns = $l->{columns};
        my @pieces = length $text ? ($text =~ /(.{1,$columns})/gs) : ('');
        for my $piece (0 .. $#pieces) {
            if ($y < $l->{lastY}) {
                frame($pdf, "$file (continued)");
                $y = $l->{firstY};
            }
            $pdf->text($l->{left}, $y, 'Courier', $l->{font}, sprintf('%5d', $index + 1)) if $piece == 0;
            bars($pdf, $y, $levels->[$index], $piece == 0 && $opens->[$index]) if $l->{bars};
            $pdf->text($l->{textX}, $y, 'Courier', $l->{font}, $pieces[$piece]);
            $y -= $step;
        }
    }
}

# The structure bars of one printed line whose base line is at y.
sub bars {
    my ($pdf, $y, $level, $opens) = @_;
    my $l = $layout;
    return unless $level;
    my $x0 = $l->{left} + $l->{numberWidth} + 3;
    my $top = $y + $l->{font} - 0.5;
    my $bottom = $top - $l->{leading};
    for my $k (1 .. $level) {
        my $x = $x0 + ($k - 1) * $l->{barSep};
        last if $x > $l->{textX} - 2;
        $pdf->line($x, $top, $x, $bottom, $l->{barWidth}, $l->{barColour});
    }
    if ($opens && $l->{barTicks}) {
        my $x = $x0 + ($level - 1) * $l->{barSep};
        $pdf->line($x, $top, $x + $l->{barSep}, $top, $l->{barWidth}, $l->{barColour}) if $x <= $l->{textX} - 2;
    }
}

# ---- one PDF per file

sub per_file {
    (my $stem = $outName) =~ s/\.pdf\z//i;
    my $html = open_output($outDir, "$stem.html");
    my $title = 'Code Review: ' . ($codeset ? "code set $codeset" : "project $project");
    page_begin($html, $title);
    print $html '<h1>', html($title), "</h1>\n";
    print $html '<p><b>', html($classification), "</b></p>\n" if length $classification;
    print $html '<p>Project: ', html($project), '<br>Code set: ', html($codeset || 'all project files'),
        '<br>Date: ', html($date), "</p>\n";
    print $html qq{<table class="report">\n<tr><th>#</th><th>File</th></tr>\n};
    for my $i (0 .. $#files) {
        last if progress($i / (@files || 1));
        my $file = $files[$i];
        say("Code review: $file");
        # Numbered: files of one name in different directories stay apart.
        my $name = sprintf('%03d_%s.pdf', $i + 1, safe_name(File::Basename::basename($file)));
        my $pdf = new_pdf("Code Review: $file");
        print_file($pdf, $file);
        save($pdf, safe_name($stem) . "/$name");
        my $href = html(safe_name($stem) . "/$name");
        printf $html qq{<tr><td>%d</td><td><a href="%s">%s</a></td></tr>\n}, $i + 1, $href, html($file);
    }
    print $html "</table>\n";
    page_end($html);
    close $html or die "cannot write $outDir/$stem.html: $!\n";
}
