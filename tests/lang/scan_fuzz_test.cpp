// Robustness of every scanner on random input: each scan must end, cover the
// text exactly once and produce only the kinds of the contract. Fixed seeds
// keep failures reproducible; the sanitizers catch reads past the text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lang/scan/lang_scan.h"
#include "scan_driver.h"

namespace {

using scantest::Options;

// Builds one configuration per scanner setup. Each listed dialect code runs in its default form.
// FORTRAN77 runs in fixed form with truncation columns 72, 0, 3, 7 and 15, with octal quotes only
// at 15. Last comes a C setup with every odd line from 1 to 199 inactive.
std::vector<Options> allScanners() {
  std::vector<Options> out;
  for (int d : {1, 2, 4, 5, 7, 8, 9, 10, 12, 13, 14}) {
    Options o;
    o.dialect = d;
    out.push_back(o);
  }
  for (int truncate : {72, 0, 3, 7, 15}) {
    Options o;
    o.dialect = LANG_DIALECT_FORTRAN77;
    o.fixedForm = 1;
    o.truncateColumn = truncate;
    // Octal quotes join only the last fixed-form setup, so the other four keep the default quote
    // handling.
    o.octalQuotes = truncate == 15;
    out.push_back(o);
  }
  Options inactiveC;
  inactiveC.dialect = LANG_DIALECT_C;
  // Odd lines only, so random text keeps switching between active and inactive lines, where C
  // literals end at different places.
  for (int line = 1; line < 200; line += 2) inactiveC.inactiveLines.insert(line);
  out.push_back(inactiveC);
  return out;
}

// Pieces that reach the rules with state: quotes, continuations, directives,
// comments, card columns, compound keywords.
const std::vector<std::string> kPieces = {
    " ", "\t", "\n", "'", "\"", "&", "#", "<", ">", "(", ")", "!", "*", "/", ".", "-", ":",
    "=", ";", ",", "\\", "{", "}", "$", "%", "0", "1", "7", "9", "e", "E", "d", "H", "h", "x",
    "C", "L", "_", "\n     +", "\n     0", "\nC", "\n*", "#include ", "#define ", "/*", "*/",
    "(*", "*)", "{$", "--", "//", "enddo", "END DO", "IF (", ") THEN", "DO 10 I", "3H",
    "12H", "WRITE (6'1", ".TRUE.", ".eq.", "1.5D-3", "16#FF#", "#13", "'a'", "X'", "all",
    "&\n&", "'&\n", "FUNCTION F(", "INTENT(", "USE M, ONLY", "A:", "::", ";",
};

// Concatenates count pieces drawn uniformly from kPieces; a count of 0 gives an empty text, so
// empty input is fuzzed as well.
std::string randomPieces(std::mt19937& rng, int count) {
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string text;
  for (int i = 0; i < count; ++i) text += kPieces[pick(rng)];
  return text;
}

std::string randomBytes(std::mt19937& rng, int count) {
  // The upper bound of 255 lets bytes with the high bit set reach every scanner.
  std::uniform_int_distribution<int> byte(1, 255);  // a NUL would end the text early
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(byte(rng));
  return text;
}

// Passes when the last lexeme is LEX_EOF and every kind lies in [0, LEX_KIND_COUNT). Only EOF and
// end-of-statement lexemes may be empty. The texts, joined in order, must equal lexerText(source),
// which proves each character was scanned exactly once.
void checkScan(const std::string& source, const Options& options) {
  std::vector<scantest::Lexeme> lexemes = scantest::scanAll(source, options);
  ASSERT_FALSE(lexemes.empty());
  EXPECT_EQ(lexemes.back().kind, LEX_EOF);
  std::string joined;
  int previous = -1;
  for (const scantest::Lexeme& l : lexemes) {
    ASSERT_GE(l.kind, 0);
    ASSERT_LT(l.kind, LEX_KIND_COUNT);
    if (l.text.empty()) {
      ASSERT_TRUE(l.kind == LEX_EOF || l.kind == LEX_END_OF_STATEMENT)
          << "empty lexeme of kind " << l.kind;
      // previous holds the kind of the lexeme before, with or without text, so any empty lexeme
      // right after an end-of-statement lexeme fails.
      ASSERT_NE(previous, LEX_END_OF_STATEMENT) << "two ends of statement in a row";
    }
    joined += l.text;
    previous = l.kind;
  }
  EXPECT_EQ(joined, scantest::lexerText(source));
}

TEST(ScanFuzz, RandomPiecesAndBytes) {
  std::vector<Options> scanners = allScanners();
  // With a fixed seed every run draws the same lengths, pieces and bytes, so a failing round can
  // be replayed.
  std::mt19937 rng(20240613);
  std::uniform_int_distribution<int> length(0, 120);
  for (int round = 0; round < 150; ++round) {
    std::string pieces = randomPieces(rng, length(rng));
    // The byte text draws its own length and doubles it, giving 0 to 240 bytes.
    std::string bytes = randomBytes(rng, 2 * length(rng));
    for (const Options& options : scanners) {
      SCOPED_TRACE("dialect " + std::to_string(options.dialect) + " fixed " +
                   std::to_string(options.fixedForm) + " T " +
                   std::to_string(options.truncateColumn));
      checkScan(pieces, options);
      checkScan(bytes, options);
      // The first fatal failure ends the whole test. It names the round and the escaped pieces
      // text; the byte text follows from the seed and the round.
      if (HasFatalFailure()) {
        ADD_FAILURE() << "round " << round << " pieces: " << scantest::escaped(pieces);
        return;
      }
    }
  }
}

TEST(ScanFuzz, LongLinesBeyondEveryColumnBound) {
  // Columns past the bound used when nothing truncates still make progress.
  std::string line(100010, 'A');
  // Two runs of 100010 characters: letters on the first line, digits after a continuation line,
  // closed by H.
  line += " = 'x\n     +" + std::string(100010, '1') + "H";
  for (const Options& options : allScanners()) checkScan(line, options);
}

}  // namespace
