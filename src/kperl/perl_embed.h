// Perl's embedding and XS headers, for the sources of this library only (the
// public headers declare Perl's types opaquely). Include after the standard
// headers: Perl's headers define short macros of their own.
//
// Rules for the native functions called from Perl (XSUBs): croak and die
// leave the function with a longjmp, so no object with a destructor may be
// alive where they are called, and a text that is not a literal is passed
// through "%s", never as the format.
#pragma once

// Standard headers whose member names Perl defines as macros (do_open,
// do_close), read first so that a unity build that joins sources in any
// order never parses them after Perl's headers.
#include <filesystem>
#include <locale>

#define PERL_NO_GET_CONTEXT
#include <EXTERN.h>
#include <perl.h>
#include <XSUB.h>

// An XSUB as this library writes it: static void name(pTHX_ CV* cv).
using KperlXsub = void (*)(pTHX_ CV*);
