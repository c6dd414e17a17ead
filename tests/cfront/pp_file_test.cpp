// The preprocessor's file loop over real files: the order of files and host
// messages, headers analysed once per run, the once pragma, includes and
// auto-includes, cancellation, and the wiring into the analysis driver.
#include "cfront/preprocessor/pp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/fake_project.h"
#include "cfront/kenc_parse.h"
#include "cfront/pp_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// a.c (including h.h twice) and b.c both include h.h, which holds a once
// pragma and an #if 0 / #elif 1 / #else group.
const char* kHeader =
    "#pragma once\n"  // 1
    "#if 0\n"         // 2
    "int zero;\n"     // 3
    "#elif 1\n"       // 4
    "int one;\n"      // 5
    "#else\n"         // 6
    "int other;\n"    // 7
    "#endif\n";       // 8

TEST(PpFileLoop, TwoSourcesShareAHeaderThroughTheDriver) {
  PpRun pp;  // partners and files; the driver below resets the modules itself
  FakeProject project;
  const std::string a = pp.write("a.c", "#include \"h.h\"\n#include \"h.h\"\nint a;\n");
  const std::string b = pp.write("b.c", "#include \"h.h\"\nint b;\n");
  const std::string h = pp.write("h.h", kHeader);
  project.sources = {h, b, a};
  ASSERT_EQ(kencParse(HostRecorder::callback, 1, nullptr), 0);

  EXPECT_EQ(pp.messages(), (Strings{"4 a.c", "15 a.c", "7 h.h", "15 h.h", "8 -", "5 -",   //
                                    "4 b.c", "15 b.c", "7 h.h", "14 h.h", "8 -", "5 -",   //
                                    "13 -", "15 -", "15 -"}));
  std::vector<float> fractions;
  for (const HostMsg& m : pp.host.msgs)
    if (m.code >= 13) fractions.push_back(m.fraction);
  EXPECT_EQ(fractions, (std::vector<float>{1 / 3.0f, 2 / 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f}));

  // h.h is analysed with a.c only; b.c reads it for its macros.
  EXPECT_EQ(pp.partners.with("begin"),
            (Strings{"begin a.c", "begin-include h.h write=1", "begin b.c", "begin-include h.h write=0"}));
  EXPECT_EQ(pp.partners.with("inactive"), (Strings{"inactive h.h 3-3", "inactive h.h 6-7"}));
  EXPECT_EQ(pp.partners.with("end-include").size(), 2u);
  EXPECT_EQ(pp.partners.with("unit").size(), 2u);
  EXPECT_EQ(pp.partners.with("include "), (Strings{"include h.h 1:0", "include h.h 2:0", "include h.h 1:0"}));
  EXPECT_EQ(project.depends[a], Strings{h});
  EXPECT_EQ(project.depends[b], Strings{h});
  EXPECT_EQ(project.depends[h], Strings{});
}

// A file depends on every file its analysis read, at any depth: also on
// those of a header that a later unit does not read again.
TEST(PpFileLoop, DependenciesAreEveryFileRead) {
  PpRun pp;
  FakeProject project;
  const std::string a = pp.write("a.c", "#include \"h.h\"\n");
  const std::string b = pp.write("b.c", "#include \"h.h\"\n");
  const std::string h = pp.write("h.h", "#include \"g.h\"\n");
  const std::string g = pp.write("g.h", "int g;\n");
  project.sources = {a, b};
  ASSERT_EQ(kencParse(HostRecorder::callback, 1, nullptr), 0);
  EXPECT_EQ(project.depends[a], (Strings{g, h}));
  EXPECT_EQ(project.depends[b], (Strings{g, h}));
}

TEST(PpFileLoop, SourcesFirstAndHeadersNoSourceIncludes) {
  PpRun pp;
  // z.c is included by a.c without being written there: its records come
  // from its own unit. used.h is analysed with its first includer; lone.h
  // is included by nobody and analysed on its own at the end.
  const std::string a = pp.write("a.c", "#include \"z.c\"\n");
  const std::string z = pp.write("z.c", "int z;\n");
  const std::string lone = pp.write("lone.h", "int lone;\n");
  const std::string used = pp.write("used.h", "int used;\n");
  const std::string m = pp.write("m.c", "#include \"used.h\"\n");
  ASSERT_EQ(pp.run({lone, used, z, m, a}), 0);
  EXPECT_EQ(pp.partners.with("begin"),
            (Strings{"begin a.c", "begin-include z.c write=0", "begin m.c", "begin-include used.h write=1",
                     "begin z.c", "begin lone.h"}));
}

TEST(PpFileLoop, OncePragmaNeedsTheWholeWord) {
  struct Case {
    const char* pragma;
    size_t opens;
  };
  for (const Case& c : {Case{"#pragma once\n", 1}, Case{"#pragma\n", 2}, Case{"#pragma o\n", 2},
                        Case{"#pragma onceler\n", 2}}) {
    PpRun pp;
    pp.write("h.h", c.pragma);
    const std::string a = pp.write("a.c", "#include \"h.h\"\n#include \"h.h\"\n");
    ASSERT_EQ(pp.run({a}), 0);
    EXPECT_EQ(pp.partners.with("begin-include").size(), c.opens) << c.pragma;
  }
}

TEST(PpFileLoop, AnIncludeOpenInTheChainIsNotOpenedAgain) {
  PpRun pp;
  const std::string a = pp.write("a.c", "#include \"b.h\"\n");
  pp.write("b.h", "#include \"a.c\"\n#include \"b.h\"\n");
  ASSERT_EQ(pp.run({a}), 0);
  EXPECT_EQ(pp.partners.with("begin"), (Strings{"begin a.c", "begin-include b.h write=0"}));
  EXPECT_EQ(pp.partners.with("include "), (Strings{"include b.h 1:0", "include a.c 1:0", "include b.h 2:0"}));
}

TEST(PpFileLoop, AnIncludeWithoutADeclarationRecordIsNotEnded) {
  struct NoEntities : RecordingPartners {
    CDeclEntity* RefInclude(const char*, int, int, CDeclFile*, int, int) override { return nullptr; }
  };
  PpRun pp;
  NoEntities partners;
  ppSetPartners(&partners);
  const std::string a = pp.write("a.c", "#include \"h.h\"\n");
  pp.write("h.h", "int h;\n");
  ASSERT_EQ(pp.run({a}), 0);
  EXPECT_EQ(partners.with("begin"), (Strings{"begin a.c"}));
  EXPECT_EQ(partners.with("end-include"), Strings{});
  EXPECT_EQ(pp.messages(), (Strings{"4 a.c", "15 a.c", "7 h.h", "14 h.h", "8 -", "5 -", "13 -", "15 -", "15 -"}));
}

TEST(PpFileLoop, FoundIncludesOutsideTheProject) {
  for (int add : {0, 1}) {
    PpRun pp;
    FakeProject project;
    const std::string inc = pp.dir.mkdir("inc");
    pp.write("inc/q.h", "int q;\n");
    pp.write("inc/s.h", "int s;\n");
    inclAddProjectPath(inc.c_str());
    ppSetAddFoundInclude(add);
    const std::string a = pp.write("a.c", "#include \"q.h\"\n#include <s.h>\n");
    ASSERT_EQ(pp.run({a}), 0);
    // Only the quoted include joins the project (C_AddFoundSysInclude off).
    const std::string write = "write=" + std::to_string(add);
    EXPECT_EQ(pp.partners.with("begin-include"), (Strings{"begin-include q.h " + write, "begin-include s.h write=0"}));
    EXPECT_EQ(project.log, add ? (Strings{"add " + inc + "/q.h", "save"}) : Strings{});
    EXPECT_EQ(pp.messages()[3], add ? "15 q.h" : "14 q.h");
  }
}

TEST(PpFileLoop, MissingAndUnreadableFiles) {
  PpRun pp;
  const std::string a = pp.write("a.c", "#include \"gone.h\"\nint a;\n");
  ppSetAutoInclude("auto-missing.h");
  const std::string missing = pp.dir / "missing.c";
  ASSERT_EQ(pp.run({a, missing}), 0);
  // The auto-include is looked up (and missed) before the source's text.
  EXPECT_EQ(pp.messages(), (Strings{"4 a.c", "15 a.c", "11 a.c", "19 auto-missing.h", "11 a.c", "5 -",
                                    "19 missing.c", "13 -", "15 -", "15 -"}));
  EXPECT_EQ(pp.host.msgs[2].text, "auto-missing.h");
  EXPECT_EQ(pp.host.msgs[4].text, "gone.h");
  EXPECT_EQ(pp.partners.with("ref"), (Strings{"ref 51/6 auto-missing.h 0:0"}));
  EXPECT_EQ(pp.partners.with("unknown-include"), (Strings{"unknown-include gone.h 1:0"}));
}

TEST(PpFileLoop, AutoIncludesComeBeforeTheSource) {
  PpRun pp;
  const std::string pre = pp.write("pre.h", "#define FROM_PRE 1\n");
  ppSetAutoInclude(pre.c_str());
  const std::string a = pp.write("a.c", "#if FROM_PRE\nint yes;\n#endif\n");
  std::vector<SeenToken> tokens;
  pp.partners.unit = [&] { tokens = readActiveTokens(); };
  ASSERT_EQ(pp.run({a}), 0);
  EXPECT_EQ(pp.partners.with("ref"), (Strings{"ref 51/6 pre.h 0:0"}));
  EXPECT_EQ(pp.partners.with("begin"), (Strings{"begin a.c", "begin-include pre.h write=0"}));
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[1].text, "yes");
}

TEST(PpFileLoop, EmptyProjectAndCancellation) {
  {
    PpRun pp;
    ASSERT_EQ(pp.run({}), 0);
    EXPECT_EQ(pp.messages(), (Strings{"13 -", "15 -", "15 -"}));
    EXPECT_EQ(pp.host.msgs[0].fraction, 1.0f);
  }
  {
    // Cancelled from inside the first file's open message: nothing parsed.
    PpRun pp;
    const std::string a = pp.write("a.c", "int a;\n");
    const std::string b = pp.write("b.c", "int b;\n");
    pp.host.react = [](const HostMsg& m) {
      if (m.code == 4) kencCancelled();
    };
    EXPECT_EQ(pp.run({a, b}), KENC_CANCELLED);
    EXPECT_EQ(pp.partners.with("unit"), Strings{});
    EXPECT_EQ(pp.messages(), (Strings{"4 a.c", "15 -", "15 -", "5 -"}));
  }
  {
    // Cancelled while an include is open: its ends are skipped, all files
    // closed, and the dependencies of unanalysed files left alone.
    PpRun pp;
    FakeProject project;
    const std::string a = pp.write("a.c", "#include \"h.h\"\nint a;\n");
    pp.write("h.h", "int h;\n");
    const std::string b = pp.write("b.c", "int b;\n");
    pp.host.react = [](const HostMsg& m) {
      if (m.code == 7) kencCancelled();
    };
    EXPECT_EQ(pp.run({a, b}), KENC_CANCELLED);
    EXPECT_EQ(pp.partners.with("end-include"), Strings{});
    EXPECT_EQ(ppCurrentFile(), nullptr);
    ppFinish();
    EXPECT_EQ(project.depends.count(a), 1u);
    EXPECT_EQ(project.depends.count(b), 0u);
  }
}

}  // namespace
