// The embedded Perl interpreter: one per process, made on first use and kept
// until the process ends (it is never destroyed or re-created once made).
//
// The interpreter loads the module Kenwise from the installation's Perl
// directories <home>/bin/Perl/VLT and <home>/bin/Perl, which are appended
// after Perl's own include directories, and knows the native functions of
// the Kenwise::Api package and the dynamic loader (so scripts can load XS
// modules such as POSIX).
#pragma once

#include <string>

struct interpreter;
typedef struct interpreter PerlInterpreter;

// The interpreter, made on the first call that succeeds; null when none can
// be made (a later call tries again). Every call makes it Perl's current
// context, so callers get it right before they push arguments.
PerlInterpreter* kdbperl_get();

// Perl's error text of the last failed start ("Can't locate Kenwise.pm ...");
// empty when the last start succeeded or none was tried.
const std::string& kdbperl_error();

// The installation's Perl directory <home>/bin/Perl and its module
// directory <home>/bin/Perl/VLT, without a trailing separator.
std::string kperlPerlDir();
std::string kperlModuleDir();

// Flushes Perl's output handles (STDOUT, STDERR and any other open handle).
// The interpreter is never destroyed, so nothing else would write what a
// script left in Perl's buffers.
void kperlFlush();
