// The language profiles as the database sees them.
//
// langInstall hands the kind engine the eight languages in their start-up
// order (Ada, C/C++, C#, Fortran, Java, Jovial, Pascal, PL/M) with their
// declared table sizes, table and metric set-ups and the predicates that the
// engine routes by language, and the lexical scanners of stored files to the
// database lexer. Every program calls it once at start, before the
// database is first used; the tables themselves are built at that first use.
// The database library cannot call the language library directly (the
// language library builds on it), so the profiles reach it through this
// installation.
#pragma once

void langInstall();
