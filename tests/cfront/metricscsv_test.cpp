// The metrics export on databases analysed from small C/C++ sources.
#include "cfront/reports/metricscsv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cfront/reports/kenc_report.h"
#include "cfront/report_db.h"
#include "kdb/kdb.h"
#include "lang/proj/lang_c_proj.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Reads comma-separated text as RFC 4180 defines it: a quoted field may hold
// commas, line ends and doubled quotes. Every record must end with "\n".
Rows parseCsv(const std::string& text) {
  // Example: the line "x,""y",z ending in a line end reads back as one row of two fields, x,"y and
  // z.
  Rows rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote adds one quote and a single quote ends the quoting; commas
      // and line ends are kept as text.
      if (c != '"') field += c;
      else if (i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
      else quoted = false;
    } else if (c == '"') {
      // The opening quote itself is not kept, and quoting may begin anywhere in a field.
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n') {
      // A line end closes both the field and the record, so an empty line gives a row of one empty
      // field.
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  // Leftover text means the last record lacked its line end or a quote was never closed; the rows
  // read so far are still returned.
  EXPECT_TRUE(field.empty() && row.empty() && !quoted) << "text after the last record";
  return rows;
}

// The rows whose first two columns are these.
const std::vector<std::string>* findRow(const Rows& rows, const std::string& kind, const std::string& name) {
  for (const auto& row : rows)
    if (row.size() >= 2 && row[0] == kind && row[1] == name) return &row;
  return nullptr;
}

// SetUp puts the three export options at known values before each test: short file names, no
// function file names, titles on.
class MetricsCsv : public ReportDb {
 protected:
  void SetUp() override {
    ReportDb::SetUp();
    metricsCsvSetFullFilenames(0);
    metricsCsvSetFuncFilenames(0);
    metricsCsvSetTitles(1);
  }
  void TearDown() override {
    kdbTimeHandler(metricsCsvCancel, 0);
    ReportDb::TearDown();
  }
  // The names go over as an array and a count; a name with no known metric, such as NoSuchMetric
  // in the first test, gets no column.
  void selectMetrics(std::vector<const char*> names) {
    cProjSetExportMetrics(names.data(), static_cast<int>(names.size()));
  }
  // Sets the host callback for the export alone and clears it after, so progress reaches the
  // test's HostRecorder; in these tests the status is 0 on success, 30 when the file cannot be
  // opened, 32 when writing fails and 33 on cancel.
  int run(const std::string& path) {
    kencSetCallback(HostRecorder::callback, KENC_RUN_EXPORT);
    const int status = metricsCsvExport(path.c_str());
    kencClearCallback();
    return status;
  }
  // A source of n small functions.
  static std::string functions(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "int f" + std::to_string(i) + "(void) { return " + std::to_string(i) + "; }\n";
    return text;
  }
};

TEST_F(MetricsCsv, ColumnsGroupsAndQuotedFieldsReadBack) {
  analyse({{"shapes.cpp",
            "#include \"shapes.h\"\n"
            "struct Point { int x; };\n"
            "class Shape {\n"
            " public:\n"
            "  int operator,(int v);\n"
            "};\n"
            "int Shape::operator,(int v) { return v; }\n"
            "int area(int w, int h) {\n"
            "  // product\n"
            "  return w * h;\n"
            "}\n",
            2, 0},
           {"we\"ird.c", "int odd(void) { return 1; }\n", 1, 0},
           {"shapes.h", "int area(int w, int h);\n", 2, 1}});
  // NoSuchMetric gets no column: the header holds Kind, Name and File and the two known metrics.
  selectMetrics({"CountLine", "NoSuchMetric", "RatioCommentToCode"});
  metricsCsvSetFuncFilenames(1);
  const std::string out = dir / "m.csv";
  HostRecorder host;
  ASSERT_EQ(run(out), 0);
  const std::string text = slurp(out);
  // The name with a comma and the file with a quote must be written quoted, the quote doubled, so
  // parseCsv reads each back as one field.
  EXPECT_NE(text.find("\"Shape::operator,\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"we\"\"ird.c\""), std::string::npos) << text;

  const Rows rows = parseCsv(text);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Kind", "Name", "File", "CountLine", "RatioCommentToCode"}));
  for (const auto& row : rows) EXPECT_EQ(row.size(), 5u) << row[0] << " " << row[1];

  const auto* area = findRow(rows, "Function", "area");
  ASSERT_TRUE(area);
  EXPECT_EQ((*area)[2], "shapes.cpp");
  EXPECT_EQ((*area)[3], "4");
  // Four characters is one digit, a point and two decimals.
  EXPECT_EQ((*area)[4].size(), 4u) << "two decimals: " << (*area)[4];
  const auto* op = findRow(rows, "Function", "Shape::operator,");
  ASSERT_TRUE(op);
  EXPECT_EQ((*op)[2], "shapes.cpp");
  const auto* shape = findRow(rows, "Class", "Shape");
  ASSERT_TRUE(shape);
  EXPECT_EQ((*shape)[2], "") << "a class row has an empty File column";
  ASSERT_TRUE(findRow(rows, "Struct", "Point"));
  EXPECT_TRUE(findRow(rows, "CodeFile", "we\"ird.c"));
  EXPECT_TRUE(findRow(rows, "HeaderFile", "shapes.h"));

  // Groups in their order; the struct sorts among the classes by name.
  std::vector<std::string> kinds;
  std::vector<std::string> classes;
  for (size_t i = 1; i < rows.size(); ++i) {
    // A kind is kept only when it differs from the previous row's, so kinds lists each run once
    // and a group split in two would show twice.
    if (kinds.empty() || kinds.back() != rows[i][0]) kinds.push_back(rows[i][0]);
    if (rows[i][0] == "Class" || rows[i][0] == "Struct") classes.push_back(rows[i][1]);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"Function", "Struct", "Class", "CodeFile", "HeaderFile"}));
  EXPECT_EQ(classes, (std::vector<std::string>{"Point", "Shape"}));

  // Progress: the first message, the last and the end signal.
  ASSERT_GE(host.msgs.size(), 3u);
  EXPECT_EQ(host.msgs.front().code, 10);
  EXPECT_EQ(host.msgs.front().line, 0);
  const HostMsg& end = host.msgs.back();
  EXPECT_EQ(end.code, 10);
  EXPECT_EQ(end.line, 0);
  EXPECT_FLOAT_EQ(end.fraction, -1.0f);
  const HostMsg& last = host.msgs[host.msgs.size() - 2];
  EXPECT_EQ(last.line, static_cast<int>(rows.size()));
  EXPECT_FLOAT_EQ(last.fraction, 1.0f);
}

TEST_F(MetricsCsv, EqualNamesAreAllKeptAndFilesByPathWithFullNames) {
  analyse({{"a.c", "static int helper(void) { return 1; }\nint one(void) { return helper(); }\n", 1, 0},
           {"b.c", "static int helper(void) { return 2; }\nint HELPER2(void) { return helper(); }\n", 1, 0}});
  selectMetrics({"CountLine"});
  metricsCsvSetTitles(0);
  metricsCsvSetFullFilenames(1);
  metricsCsvSetFuncFilenames(1);
  HostRecorder host;
  ASSERT_EQ(run(dir / "m.csv"), 0);
  const Rows rows = parseCsv(slurp(dir / "m.csv"));
  std::vector<std::string> functions;
  std::vector<std::string> files;
  for (const auto& row : rows) {
    if (row[0] == "Function") functions.push_back(row[1] + "@" + row[2]);
    if (row[0] == "CodeFile") files.push_back(row[1]);
  }
  // Both helpers are kept, in file order; helper sorts before HELPER2 although in byte order
  // uppercase letters come first.
  EXPECT_EQ(functions, (std::vector<std::string>{"helper@" + (dir / "a.c"), "helper@" + (dir / "b.c"),
                                                 "HELPER2@" + (dir / "b.c"), "one@" + (dir / "a.c")}));
  EXPECT_EQ(files, (std::vector<std::string>{dir / "a.c", dir / "b.c"}));
}

TEST_F(MetricsCsv, ProgressEveryHundredRowsAndCancelFromTheCallback) {
  analyse({{"many.c", functions(250), 1, 0}});
  selectMetrics({"CountLine"});
  {
    HostRecorder host;
    ASSERT_EQ(run(dir / "all.csv"), 0);
    std::vector<int> rows;
    for (const HostMsg& m : host.msgs) rows.push_back(m.line);
    // 1 header + 250 functions + 1 file.
    EXPECT_EQ(rows, (std::vector<int>{0, 100, 200, 252, 252, 0}));
  }
  struct Case {
    int cancelAt;  // the progress message (counted from 1) whose callback cancels
    size_t rows;   // the records in the file
  };
  // Cancelling at the first message leaves one record and at the second a hundred: the file is cut
  // at a record, ends with a line end, the status is 33 and the end signal still comes.
  for (const Case c : {Case{1, 1}, Case{2, 100}}) {
    HostRecorder host;
    int seen = 0;
    host.react = [&](const HostMsg& m) {
      if (m.code == 10 && ++seen == c.cancelAt) kencCancelled();
    };
    const std::string out = dir / "cut.csv";
    EXPECT_EQ(run(out), 33);
    const std::string text = slurp(out);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(parseCsv(text).size(), c.rows) << c.cancelAt;
    EXPECT_FLOAT_EQ(host.msgs.back().fraction, -1.0f) << "the end signal still comes";
  }
}

TEST_F(MetricsCsv, FilesThatCannotBeOpenedOrWritten) {
  analyse({{"m.c", "int main(void) { return 0; }\n", 1, 0}});
  {
    HostRecorder host;
    const std::string out = dir / "missing/dir/m.csv";
    // A directory that does not exist fails the open: status 30, no messages sent and no file
    // made.
    EXPECT_EQ(run(out), 30);
    EXPECT_TRUE(host.msgs.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // /dev/full opens but fails every write, giving status 32; the case is skipped where the device
  // does not exist.
  if (std::filesystem::exists("/dev/full")) {
    HostRecorder host;
    EXPECT_EQ(run("/dev/full"), 32);
    EXPECT_FLOAT_EQ(host.msgs.back().fraction, -1.0f);
  }
}

TEST(MetricsCsvValue, IntegersAreSignedWholeNumbersAndRealsHaveTwoDecimals) {
  struct Case {
    int type;
    double value;
    const char* text;
  };
  // Each text starts with the comma that precedes it in a record; type 1 drops the fraction toward
  // zero and caps 1e30 at the largest 64-bit signed value, type 2 prints two decimals, 0.125 as
  // 0.12, and type 3 prints nothing.
  for (const Case c : {Case{1, 12.9, ",12"}, Case{1, -3.7, ",-3"}, Case{1, 1e30, ",9223372036854775807"},
                       Case{2, 0.125, ",0.12"}, Case{2, -1.5, ",-1.50"}, Case{3, 7.0, ""}})
    EXPECT_EQ(metricsCsv_valueText(c.type, c.value), c.text) << c.type << " " << c.value;
}

// The entry: the project keys, the callback cleared, a cancel from the
// host or from the database's time check.
class KencExportMetrics : public MetricsCsv {
 protected:
  void SetUp() override {
    MetricsCsv::SetUp();
    analyse({{"k.c", "int k(void) { return 0; }\n", 1, 0}});
    selectMetrics({"CountLine"});
  }
  // A time callback answering 1 to every check, so kdbTimeCheck reports a stop once it asks.
  static int stopAlways(long) { return 1; }
};

TEST_F(KencExportMetrics, ReadsTheProjectKeysAndClearsTheCallback) {
  const std::string out = dir / "keys.csv";
  cProjSetExportMetricsFile(out.c_str());
  cProjSetExportMetricsTitles(0);
  cProjSetExportMetricsFullFilenames(1);
  cProjSetExportMetricsFuncFilenames(1);
  HostRecorder host;
  // kencExportMetrics takes the file and the three options from the project keys set above, and
  // leaves the run mode at KENC_RUN_NONE on success and on failure.
  EXPECT_EQ(kencExportMetrics(HostRecorder::callback), 0);
  EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);
  // Titles are off, so no header; the function row carries the full path and the file row's File
  // column is empty.
  EXPECT_EQ(slurp(out), "Function,k," + (dir / "k.c") + ",1\nCodeFile," + (dir / "k.c") + ",,1\n");

  cProjSetExportMetricsFile((dir / "no/such/dir/x.csv").c_str());
  EXPECT_EQ(kencExportMetrics(HostRecorder::callback), 30);
  EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);
}

TEST_F(KencExportMetrics, CancelReachesTheExportFromTheHostAndTheTimeCheck) {
  cProjSetExportMetricsFile((dir / "c.csv").c_str());
  {
    HostRecorder host;
    host.react = [](const HostMsg& m) {
      if (m.line == 0 && m.fraction == 0.0f) {
        EXPECT_EQ(kencCancelled(), KENC_RUN_EXPORT);
      }
    };
    EXPECT_EQ(kencExportMetrics(HostRecorder::callback), 33);
    EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);
  }
  {
    kdbSetTimeCallback(stopAlways);
    HostRecorder host;
    // The time check asks at most once a second: the first message waits
    // for its turn.
    host.react = [](const HostMsg& m) {
      // Holds the first message for up to 30 × 50 ms = 1.5 s, polling until kdbTimeCheck reports
      // the stop, longer than its one-second interval.
      for (int i = 0; m.line == 0 && m.fraction == 0.0f && i < 30 && !kdbTimeCheck(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    const int status = kencExportMetrics(HostRecorder::callback);
    // Cleared before the status check so the stop callback reaches no later test.
    kdbSetTimeCallback(nullptr);
    EXPECT_EQ(status, 33);
  }
}

}  // namespace
