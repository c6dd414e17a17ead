#!/usr/bin/perl
# The site's text search, run by a web server as a CGI script: answers a page
# of the source lines that hold the posted searchstring (matchcase for case
# sensitivity).
#
# It searches the source pages of one site only, the site this script
# belongs to: the directory named by the server's environment variable
# ZP_SITE_DIR, else the directory of the script itself (the site's nav
# directory, where the publishing run puts it). The form's publishdir field
# is not used: a client never chooses what is read. The files read are the
# source pages named by the site's proj.data, by id; no name from the
# request reaches a path, and no shell or other program is run. The answer
# holds at most $MAX_MATCHES lines, every text escaped.
use strict;
use warnings;
use File::Basename qw(dirname);
use File::Spec;

my $MAX_MATCHES = 500;
my $MAX_REQUEST = 4096;
my $MAX_SEARCH = 200;

sub escape_html {
  my ($text) = @_;
  $text =~ s/&/&amp;/g;
  $text =~ s/</&lt;/g;
  $text =~ s/>/&gt;/g;
  $text =~ s/"/&quot;/g;
  $text =~ s/'/&#39;/g;
  return $text;
}

sub url_decode {
  my ($text) = @_;
  $text =~ tr/+/ /;
  $text =~ s/%([0-9A-Fa-f]{2})/chr(hex($1))/ge;
  return $text;
}

# The fields of the request (POST body or query string), limited in size.
sub request_fields {
  my $data = '';
  my $method = $ENV{REQUEST_METHOD} || 'GET';
  if ($method eq 'POST') {
    my $length = $ENV{CONTENT_LENGTH} || 0;
    $length = 0 unless $length =~ /^\d+$/;
    $length = $MAX_REQUEST if $length > $MAX_REQUEST;
    binmode STDIN;
    read(STDIN, $data, $length) if $length > 0;
  } else {
    $data = substr($ENV{QUERY_STRING} || '', 0, $MAX_REQUEST);
  }
  my %fields;
  for my $pair (split /[&;]/, $data) {
    my ($name, $value) = split /=/, $pair, 2;
    next unless defined $name;
    $fields{url_decode($name)} = url_decode(defined $value ? $value : '');
  }
  return %fields;
}

# The text of a source page's line: its markup removed, its references
# resolved.
sub line_text {
  my ($html) = @_;
  $html =~ s/<[^>]*>//g;
  my %named = (amp => '&', lt => '<', gt => '>', quot => '"', apos => "'", nbsp => ' ');
  $html =~ s/&#(\d+);/chr($1)/ge;
  $html =~ s/&#[xX]([0-9a-fA-F]+);/chr(hex($1))/ge;
  $html =~ s/&(\w+);/exists $named{$1} ? $named{$1} : "&$1;"/ge;
  return $html;
}

sub site_dir {
  my $dir = $ENV{ZP_SITE_DIR};
  return $dir if defined $dir && $dir ne '';
  return dirname(File::Spec->rel2abs($0));
}

# The files of the site: [display name, id], from proj.data (lines of
# name=id:directory:sequence:subdirectory).
sub site_files {
  my ($dir) = @_;
  my @files;
  open(my $in, '<', File::Spec->catfile($dir, 'proj.data')) or return @files;
  while (my $line = <$in>) {
    chomp $line;
    next unless $line =~ /^(.*)=(\d+):\d+:\d+:\d+$/;
    push @files, [$1, $2 + 0];
  }
  close $in;
  return @files;
}

my %fields = request_fields();
my $wanted = defined $fields{searchstring} ? $fields{searchstring} : '';
$wanted = substr($wanted, 0, $MAX_SEARCH);
my $match_case = defined $fields{matchcase} && $fields{matchcase} ne '';
my $needle = $match_case ? $wanted : lc $wanted;

print "Content-Type: text/html; charset=utf-8\n\n";
print "<html><head><title>Search results</title>\n";
print "<script>\n";
print "function zpGo(id, line) {\n";
print "  var w = window;\n";
print "  try { while (!w.zpRoot && w.parent && w.parent !== w) w = w.parent; } catch (e) {}\n";
print "  if (w.zpRoot) w.viewSource(id, line);\n";
print "}\n";
print "</script></head><body bgcolor='#ffffe0'>\n";

my $found = 0;
my $cut = 0;
if ($needle ne '') {
  my $dir = site_dir();
  FILE: for my $file (site_files($dir)) {
    my ($name, $id) = @$file;
    my $page = File::Spec->catfile($dir, 'html' . int($id / 1000), "s$id.html");
    open(my $in, '<', $page) or next;
    while (my $line = <$in>) {
      next unless $line =~ /^<div[^>]*>.*?<A NAME='(\d+)'[^>]*>[^<]*<\/A>(.*)$/;
      my ($number, $rest) = ($1, $2);
      my $text = line_text($rest);
      $text =~ s/^\s+//;
      my $hay = $match_case ? $text : lc $text;
      next if index($hay, $needle) < 0;
      if ($found >= $MAX_MATCHES) {
        $cut = 1;
        close $in;
        last FILE;
      }
      ++$found;
      printf "<a href='javascript:zpGo(%d,%d)'>%s:%d</a> <tt>%s</tt><br>\n", $id, $number, escape_html($name),
        $number, escape_html($text);
    }
    close $in;
  }
}
printf "<p>%d match%s%s.</p>\n", $found, $found == 1 ? '' : 'es', $cut ? " (the first $MAX_MATCHES shown)" : '';
print "<script>\n";
print "try { parent.frames['searchForm'].document.forms[0].MatchCount.value = '$found'; } catch (e) {}\n";
print "</script>\n";
print "</body></html>\n";
