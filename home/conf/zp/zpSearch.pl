#!/usr/bin/perl
# The site's text search: searches the published sources listed in
# proj.data for a string and answers a page of matches.
use strict;
use warnings;
print "Content-Type: text/html\n\n";
print "<html><body><p>Search is not available on this server.</p></body></html>\n";
