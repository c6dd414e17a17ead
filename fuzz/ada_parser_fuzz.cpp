// Fuzz target: random source text through the Ada preprocessor, the generic
// pre-scan, the scanner and the parser, and through the declaration
// pre-parser.
//
// The first byte picks the dialect (its value modulo 3) and the
// preprocessing mode (its value divided by 3, modulo 3); the rest is one
// file. The parse must end with 0 or 1, and a second file after it must
// parse cleanly: nothing the first file left behind may leak into it. The
// pre-parser must name every unit with a kind suffix, and a clean file after
// it must give exactly its unit.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ada/front/adapre.h"
#include "ada/front/lex.h"
#include "ada/front/pars.h"
#include "ada/front/pass1.h"
#include "ada/front/pp.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

int parseFile(const std::string& text) {
  ada::lexInputSet(text, 1);
  ada::parsReset();
  return ada::yyparse();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ada::ppTablesInit();
  ada::ppModeSet(data[0] / 3 % 3);
  ada::lexInit(data[0] % 3);
  ada::parsInit();
  ada::pass1Free(ada::pass1Process(text));
  int result = parseFile(text);
  check(result == 0 || result == 1);
  check(parseFile("package P is X : Integer := 1; end P;\n") == 0);
  check(ada::parsErrorCount() == 0);
  ada::parsFinish();
  ada::lexFinish();

  ada::AdaNameList declares, depends, renames;
  ada::adapre_DialectSet(data[0] % 3);
  ada::adapre_Reset();
  ada::adaPreparseText(text, "fuzz.ada", declares, depends, renames);
  for (const std::string& unit : declares) {
    size_t dash = unit.rfind('-');
    check(dash != std::string::npos);
    std::string suffix = unit.substr(dash);
    check(suffix == "-spec" || suffix == "-body" || suffix == "-specbody");
  }
  ada::adaPreparseText("package P is end P;\n", "clean.ada", declares, depends, renames);
  check(declares == ada::AdaNameList{"P-spec"});
  ada::lexFinish();
  ada::ppTablesFinish();
  return 0;
}
