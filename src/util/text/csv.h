// Fields of comma-separated text as RFC 4180 writes them.
#pragma once

#include <string>

// A field of a comma-separated line: the text as it is, or in double quotes
// with each quote doubled when it holds a comma, a quote or a line end (a
// carriage return or a line feed). NULL gives an empty field.
std::string csvField(const char* text);
// The text always in double quotes, each quote doubled.
std::string csvQuoted(const char* text);
// A metric value column: "," and the value truncated to a signed whole
// number for an integer metric (type 1), "," and the value with two decimals
// for a real one (type 2); nothing for any other type.
std::string csvMetricValue(int type, double value);
