// Ordering of names without regard to case, for maps and sets keyed by
// std::string: kinds, metrics, options, file and library names all sort and
// match this way.
#pragma once

#include <string>

#include "util/text/str.h"

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strICmp(a.c_str(), b.c_str()) < 0;
  }
};
