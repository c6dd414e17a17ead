// A database of small C functions shaped for the tree and declaration
// diagrams, and a host that measures every character 7 pixels wide and
// every line 14 high, so that layouts can be checked to the pixel.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/diagrams/diagram.h"
#include "graph/views/view.h"
#include "graph_db.h"

// Host with fixed metrics: font size 10, 7 pixels per character of the longest line and 14 per
// line, and a record of every font and progress report.
class FixedHost : public DiagramHost {
 public:
  int FontSize() override { return 10; }
  // Records "name/size", with a null name as empty: SetFont("Times", 10) stores "Times/10".
  void SetFont(const char* name, int size) override {
    std::string font(name ? name : "");
    font.append("/").append(std::to_string(size));
    fonts.push_back(font);
  }
  // Records "percent message" before calling the hook, so the hook already sees the new report.
  void Progress(int percent, const char* message) override {
    std::string report = std::to_string(percent);
    report.append(" ").append(message ? message : "");
    reports.push_back(report);
    if (onProgress) onProgress();
  }
  // For "ab\ncde" the longest line has 3 characters over 2 lines, giving 21 by 28; null or empty
  // text still counts one line, giving 0 by 14.
  void MeasureText(const char* text, int* width, int* height, int, int) override {
    int longest = 0, line = 0, lines = 1;
    for (const char* p = text; p && *p; ++p) {
      if (*p == '\n') {
        ++lines;
        line = 0;
      } else {
        longest = std::max(longest, ++line);
      }
    }
    *width = 7 * longest;
    *height = 14 * lines;
  }

  std::vector<std::string> fonts;
  std::vector<std::string> reports;
  // Optional hook that tests set to act in the middle of a layout.
  std::function<void()> onProgress;
};

class DiagramDb : public GraphDb {
 public:
  // Builds the database once for the whole suite; fan is cleared first because it is static and
  // would otherwise keep the text of an earlier run.
  static void SetUpTestSuite() {
    static std::string fan;
    fan.clear();
    // 120 functions f0 to f119, each returning 0, which fan then calls in turn.
    for (int i = 0; i < 120; ++i) fan.append("int f").append(std::to_string(i)).append("(void) { return 0; }\n");
    fan += "int fan(void) { return 0";
    for (int i = 0; i < 120; ++i) fan.append(" + f").append(std::to_string(i)).append("()");
    fan += "; }\n";
    // t.c gives each layout case its own shape: three leaves under one caller, labels of different
    // widths, names to sort, self-recursion, a callee reached twice, a chain five deep and a
    // function with parameters; v.cpp adds a virtual call.
    const Source sources[] = {
        {"t.c",
         "int aaa(void) { return 0; }\n"
         "int bbb(void) { return 0; }\n"
         "int ccc(void) { return 0; }\n"
         "int three(void) { return aaa() + bbb() + ccc(); }\n"
         "int long_parent_name(void) { return aaa(); }\n"
         "int abcdef(void) { return 0; }\n"
         "int abcde(void) { return abcdef(); }\n"
         "int wide_child_name_xx(void) { return 0; }\n"
         "int p1(void) { return wide_child_name_xx(); }\n"
         "int p2(void) { return aaa(); }\n"
         "int two(void) { return p1() + p2(); }\n"
         "int beta(void) { return 0; }\n"
         "int Alpha(void) { return 0; }\n"
         "int gamma(void) { return 0; }\n"
         "int sorter(void) { return beta() + Alpha() + gamma(); }\n"
         "int rec(int n) { return n ? rec(n - 1) : 0; }\n"
         "int leaf1(void) { return 0; }\n"
         "int shared(void) { return leaf1(); }\n"
         "int mid(void) { return shared(); }\n"
         "int twice(void) { return shared() + mid(); }\n"
         "int mid3(void) { return leaf1(); }\n"
         "int twice2(void) { return leaf1() + mid3(); }\n"
         "int lv5(void) { return 0; }\n"
         "int lv4(void) { return lv5(); }\n"
         "int lv3(void) { return lv4(); }\n"
         "int lv2(void) { return lv3(); }\n"
         "int lv1(void) { return lv2(); }\n"
         "int params(int first, int second) { return aaa() + first + second; }\n"
         "int usep(void) { return params(1, 2); }\n",
         1, 0},
        {"fan.c", fan.c_str(), 1, 0},
        {"v.cpp",
         "class Base { public: virtual void v(); };\n"
         "class Derived : public Base { public: void v(); };\n"
         "void Base::v() {}\n"
         "void Derived::v() {}\n"
         "void use(Base* b) { b->v(); }\n",
         2, 0},
    };
    analyse(sources);
  }

 protected:
  // A diagram of the view for the function, with the options set to the
  // values given, measured by a fixed host.
  Diagram* make(const char* title, const char* function, std::vector<OptionValue> settings = {}, int load = 1) {
    // Finds the view by title, takes its main view and the start function, and reports either
    // lookup failing against the name given.
    View* view = viewlogMainView(viewLookup(title));
    EXPECT_NE(view, nullptr) << title;
    KdbEntity* start = entity(function, "c function");
    EXPECT_NE(start, nullptr) << function;
    // The settings go into a copy, so the view's own option list stays as it was for later tests.
    auto options = optionListDuplicate(viewOptionList(view));
    for (const OptionValue& setting : settings) {
      optionListSetValue(options.get(), setting, nullptr);
      const Option* option = optionLookup(options.get(), setting.name.c_str());
      // Each setting is read back, so a value the option rejects fails here and not in a layout
      // check.
      EXPECT_STREQ(option ? option->currentValue() : "", setting.value.c_str()) << setting.name;
    }
    // The diagram gets its own FixedHost, which hostOf later casts back to.
    return diagNew(view, start, options.get(), std::make_unique<FixedHost>(), load);
  }

  // The cast holds only for diagrams built by make, whose host is always a FixedHost.
  static FixedHost* hostOf(Diagram* diagram) { return static_cast<FixedHost*>(diagram->host.get()); }

  // Every diagram is destroyed before the base tear-down, so none outlives the test that made it.
  void TearDown() override {
    diagDestroyAll();
    GraphDb::TearDown();
  }
};
