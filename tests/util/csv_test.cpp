// Fields of comma-separated text.
#include "util/text/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A field is quoted only when it holds a comma, a quote, a line feed or a carriage return, with
// inner quotes doubled; csvQuoted always quotes, and a null text counts as empty.
TEST(Csv, FieldsAreQuotedAsRfc4180Asks) {
  const std::vector<std::pair<const char*, std::string>> fields = {
      {"plain", "plain"}, {"a,b", "\"a,b\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"cr\r", "\"cr\r\""}, {"", ""}, {nullptr, ""}};
  for (const auto& [in, expected] : fields) EXPECT_EQ(csvField(in), expected) << (in ? in : "null");
  EXPECT_EQ(csvQuoted("char *s = \"x\""), "\"char *s = \"\"x\"\"\"");
  EXPECT_EQ(csvQuoted(nullptr), "\"\"");
}
