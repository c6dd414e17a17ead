// Version texts of the analyzers that wrote a project ("1.3 b62",
// "1.4 (Build 410)").
#pragma once

// Compares two version texts: runs of digits by their numbers, everything
// else byte by byte, so "1.3 b7" comes before "1.3 b62" and
// "1.4 (Build 99)" before "1.4 (Build 109)". Negative, 0 or positive; a
// missing text comes first.
int compareVersionTexts(const char* a, const char* b);
