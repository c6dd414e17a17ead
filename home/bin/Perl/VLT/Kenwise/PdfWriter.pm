# Kenwise::PdfWriter: a small writer of PDF 1.4 files for the report
# scripts: pages of one size, text in the standard fonts (Courier, Helvetica
# and Helvetica-Bold, which every PDF reader has, so nothing is embedded),
# lines and filled rectangles. Page contents are compressed (FlateDecode)
# unless asked otherwise.
#
#   my $pdf = Kenwise::PdfWriter->new(width => 612, height => 792);
#   $pdf->page;  $pdf->text(72, 720, 'Courier', 9, 'int main(void)');
#   $pdf->line(60, 700, 60, 690, 0.5, [0, 0, 0]);
#   $pdf->save($handle);
#
# Coordinates are PDF points from the lower left corner. Text is written in
# Latin-1 (WinAnsiEncoding); characters outside it become '?'.
package Kenwise::PdfWriter;

use strict;
use warnings;

use POSIX ();

my %FONT_KEY = ('Courier' => 'F1', 'Helvetica' => 'F2', 'Helvetica-Bold' => 'F3');

sub new {
    my ($class, %options) = @_;
    my $self = bless {
        width    => $options{width}  || 612,
        height   => $options{height} || 792,
        compress => exists $options{compress} ? $options{compress} : 1,
        title    => $options{title},
        pages    => [],
        current  => undef,
    }, $class;
    $self->{compress} = 0 if $self->{compress} && !eval { require Compress::Zlib; 1 };
    return $self;
}

sub width  { $_[0]->{width} }
sub height { $_[0]->{height} }
sub page_count { scalar @{ $_[0]->{pages} } }

# Starts a new page; the drawing operations go to it.
sub page {
    my ($self) = @_;
    my $content = '';
    push @{ $self->{pages} }, \$content;
    $self->{current} = \$content;
    return scalar @{ $self->{pages} };
}

# A text as a PDF string literal: backslash and parentheses escaped, line
# ends and other control characters as blanks, characters beyond Latin-1 as
# '?'.
sub _string {
    my ($text) = @_;
    $text = '' unless defined $text;
    $text =~ s/[^\x00-\xFF]/?/g;
    $text =~ s/[\x00-\x1F\x7F]/ /g;
    $text =~ s/([\\()])/\\$1/g;
    return "($text)";
}

sub _number {
    my ($value) = @_;
    my $text = sprintf('%.2f', $value);
    $text =~ s/\.?0+\z//;
    return $text eq '-0' ? '0' : $text;
}

sub _colour {
    my ($rgb) = @_;
    $rgb ||= [0, 0, 0];
    return join(' ', map { _number($_) } @$rgb);
}

sub text {
    my ($self, $x, $y, $font, $size, $text, $rgb) = @_;
    my $key = $FONT_KEY{$font} or die "PdfWriter: unknown font $font\n";
    die "PdfWriter: no page begun\n" unless $self->{current};
    ${ $self->{current} } .= sprintf("BT %s rg /%s %s Tf %s %s Td %s Tj ET\n", _colour($rgb), $key,
        _number($size), _number($x), _number($y), _string($text));
}

# The width of a text in a font and size (Courier exactly, Helvetica
# roughly: for centring headings).
sub text_width {
    my ($self, $font, $size, $text) = @_;
    my $per = $font eq 'Courier' ? 0.6 : 0.52;
    return length($text) * $per * $size;
}

sub line {
    my ($self, $x1, $y1, $x2, $y2, $width, $rgb) = @_;
    die "PdfWriter: no page begun\n" unless $self->{current};
    ${ $self->{current} } .= sprintf("%s RG %s w %s %s m %s %s l S\n", _colour($rgb), _number($width),
        _number($x1), _number($y1), _number($x2), _number($y2));
}

sub rect {
    my ($self, $x, $y, $w, $h, $rgb) = @_;
    die "PdfWriter: no page begun\n" unless $self->{current};
    ${ $self->{current} } .= sprintf("%s rg %s %s %s %s re f\n", _colour($rgb), _number($x), _number($y),
        _number($w), _number($h));
}

# Writes the document to an open binary handle.
sub save {
    my ($self, $out) = @_;
    my @objects;    # texts of objects 1..n
    my $pages = scalar @{ $self->{pages} };
    $self->page unless $pages;
    $pages = scalar @{ $self->{pages} };
    # 1 catalog, 2 page tree, 3..5 fonts, 6 info, then per page its content
    # and the page.
    my @kids = map { 7 + 2 * $_ + 1 } 0 .. $pages - 1;
    $objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    $objects[2] = "<< /Type /Pages /Kids [" . join(' ', map { "$_ 0 R" } @kids) . "] /Count $pages >>";
    my $n = 3;
    for my $font ('Courier', 'Helvetica', 'Helvetica-Bold') {
        $objects[$n++] = "<< /Type /Font /Subtype /Type1 /BaseFont /$font /Encoding /WinAnsiEncoding >>";
    }
    my $date = POSIX::strftime('D:%Y%m%d%H%M%S', localtime);
    $objects[6] = "<< /Producer (Kenwise PressMark) /CreationDate ($date)"
        . (defined $self->{title} ? " /Title " . _string($self->{title}) : '') . " >>";
    my $resources = "<< /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >> >>";
    for my $i (0 .. $pages - 1) {
        my $content = ${ $self->{pages}[$i] };
        my $filter = '';
        if ($self->{compress}) {
            $content = Compress::Zlib::compress($content);
            $filter = ' /Filter /FlateDecode';
        }
        $objects[7 + 2 * $i] = \("<< /Length " . length($content) . "$filter >>\nstream\n$content\nendstream");
        $objects[7 + 2 * $i + 1] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " . _number($self->{width}) . ' '
            . _number($self->{height}) . "] /Resources $resources /Contents " . (7 + 2 * $i) . " 0 R >>";
    }
    my $pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    my @offsets;
    for my $id (1 .. $#objects) {
        $offsets[$id] = length $pdf;
        my $body = ref $objects[$id] ? ${ $objects[$id] } : $objects[$id];
        $pdf .= "$id 0 obj\n$body\nendobj\n";
    }
    my $xref = length $pdf;
    my $count = $#objects + 1;
    $pdf .= "xref\n0 $count\n0000000000 65535 f \n";
    $pdf .= sprintf("%010d 00000 n \n", $offsets[$_]) for 1 .. $#objects;
    $pdf .= "trailer\n<< /Size $count /Root 1 0 R /Info 6 0 R >>\nstartxref\n$xref\n%%EOF\n";
    print $out $pdf or die "cannot write the PDF file: $!\n";
}

1;
