// ent_draw, visio_draw and visio_quit as a user runs them: a C project
// analysed by the built kenc, a script run by kperl_run drawing into files
// that are then read back as SVG, PNG and JPEG.
#include <gtest/gtest.h>

#include <gd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "util/fil_tempdir.h"

namespace {

// top calls middle, other and leaf, and middle calls leaf, so a two-level invocation tree from top
// shows all four functions.
const char* const kSource =
    "static int leaf(int v) { return v * 2; }\n"
    "static int middle(int v) { return leaf(v) + 1; }\n"
    "int other(int v) { return v; }\n"
    "int top(int n) { return middle(n) + other(n) + leaf(n); }\n";

// Well-formed XML: balanced elements, quoted attributes, known entities.
bool wellFormed(const std::string& xml, std::string* why) {
  // Names of the elements opened so far. A closing tag must match the last one.
  std::vector<std::string> open;
  // Only the five predefined entities and decimal or hex character references are accepted.
  const std::regex entity("&(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);");
  // Group 1 is the '/' of a closing tag and group 2 the element name. Group 6 is the '/' of a
  // self-closing tag. Attribute values must be quoted and contain no '<'.
  const std::regex tag(R"(^<(/?)([A-Za-z_][\w.-]*)((\s+[\w:.-]+\s*=\s*("[^"<]*"|'[^'<]*'))*)\s*(/?)>)");
  for (size_t i = 0; i < xml.size();) {
    if (xml[i] == '&') {
      std::smatch m;
      // Only the next 12 characters are searched, so a character reference longer than that fails.
      // Checking position 0 makes sure the match starts at this '&'.
      const std::string rest = xml.substr(i, 12);
      // The comma expression sets the reason and returns false; the other failures below use the
      // same form.
      if (!std::regex_search(rest, m, entity) || m.position(0) != 0) return *why = "bad entity at " + std::to_string(i), false;
      i += m.length(0);
    } else if (xml[i] != '<') {
      ++i;
    } else if (xml.compare(i, 2, "<?") == 0) {
      const size_t end = xml.find("?>", i);
      if (end == std::string::npos) return *why = "open declaration", false;
      i = end + 2;
    } else {
      std::smatch m;
      // The candidate tag runs from '<' to the first '>' after it.
      const std::string rest = xml.substr(i, xml.find('>', i) - i + 1);
      if (!std::regex_search(rest, m, tag)) return *why = "bad tag: " + rest, false;
      if (m[1].length()) {
        if (open.empty() || open.back() != m[2].str()) return *why = "unbalanced " + m[2].str(), false;
        open.pop_back();
      } else if (!m[6].length()) {
        open.push_back(m[2].str());
      }
      i += rest.size();
    }
  }
  // Any element still open at the end makes the document ill-formed.
  if (!open.empty()) return *why = "unclosed " + open.back(), false;
  return true;
}

struct Image {
  // -1 marks an image that could not be decoded.
  int width = -1, height = -1;
};

Image decode(const std::string& bytes, bool jpeg) {
  Image image;
  // libgd reads from memory. Its functions take a non-const pointer, hence the const_cast.
  gdImagePtr im = jpeg ? gdImageCreateFromJpegPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()))
                       : gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
  if (im) {
    image = Image{gdImageSX(im), gdImageSY(im)};
    gdImageDestroy(im);
  }
  return image;
}

class EntDrawRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    project_ = new TempDir;
    project_->write("d.c", kSource);
    // kenc analyses d.c into project p in the project directory, and its log is shown if it fails.
    const std::string command = "cd '" + project_->path + "' && '" KENC "' -create p d.c >analysis.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << slurp(*project_ / "analysis.log");
  }
  static void TearDownTestSuite() {
    delete project_;
    project_ = nullptr;
  }

  // Runs the script on the project; its output.
  std::string run(const std::string& script) {
    // ent looks only among function entities. show prints undef for an undefined result.
    const std::string path = out.write("draw.pl", "sub ent { my ($n) = @_; my ($id) = grep { Kenwise::Api::ent_name($_) eq $n }"
                                                  " Kenwise::Api::db_ents(42, 'function'); $id }\n"
                                                  "sub show { print defined $_[0] ? $_[0] : 'undef', \"\\n\" }\n" + script);
    // Runs from the test's own directory, so relative drawing file names land in out.
    const std::string command = "cd '" + out.path + "' && '" KPERL_RUN "' -db '" + *project_ / "p.kdc" + "' '" + path +
                                "' >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(out / "err.txt");
    return slurp(out / "out.txt");
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(out / name); }

  // Shared by every test of the suite. out is a fresh directory for each test.
  static inline TempDir* project_ = nullptr;
  TempDir out;
};

TEST_F(EntDrawRun, DrawsTreesAndDeclarationsIntoSvgPngAndJpeg) {
  // Success returns undef. The output format follows the extension, including ".JPG" in capitals,
  // and the graph name 'invocation' is matched regardless of case.
  EXPECT_EQ(run("my $top = ent('top');\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'calls.svg', 'Level=2'));\n"
                "show(Kenwise::Api::ent_draw($top, 'invocation', 'calls.png', 'Level=2'));\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'calls.JPG', 'Level=2'));\n"
                "show(Kenwise::Api::ent_draw($top, 'Declaration', 'decl.svg'));\n"),
            "undef\nundef\nundef\nundef\n");
  std::string why;
  const std::string svg = slurp(out / "calls.svg");
  ASSERT_TRUE(wellFormed(svg, &why)) << why << "\n" << svg;
  std::smatch size;
  ASSERT_TRUE(std::regex_search(svg, size, std::regex("<svg width=\"(\\d+)\" height=\"(\\d+)\"")));
  EXPECT_GT(std::stoi(size[1]), 0);
  EXPECT_GT(std::stoi(size[2]), 0);
  EXPECT_NE(svg.find("<rect "), std::string::npos);
  for (const char* name : {">top<", ">middle<", ">other<", ">leaf<"}) EXPECT_NE(svg.find(name), std::string::npos) << name;

  const std::string png = slurp(out / "calls.png");
  // The eight-byte PNG signature.
  ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  const Image pngImage = decode(png, false);
  EXPECT_GT(pngImage.width, 0);
  EXPECT_GT(pngImage.height, 0);
  const std::string jpg = slurp(out / "calls.JPG");
  // The JPEG start-of-image marker. The decoded JPEG must match the PNG's size.
  ASSERT_EQ(jpg.compare(0, 3, "\xff\xd8\xff"), 0);
  const Image jpgImage = decode(jpg, true);
  EXPECT_EQ(jpgImage.width, pngImage.width);
  EXPECT_EQ(jpgImage.height, pngImage.height);

  const std::string decl = slurp(out / "decl.svg");
  ASSERT_TRUE(wellFormed(decl, &why)) << why << "\n" << decl;
  EXPECT_NE(decl.find(">top<"), std::string::npos);
  EXPECT_NE(decl.find(">middle<"), std::string::npos) << "a callee in its region";
}

TEST_F(EntDrawRun, FailuresComeBackAsTexts) {
  // Failures come back as the return value rather than a die, except for a call without enough
  // arguments. That one dies with its usage text.
  std::string output = run("my $top = ent('top');\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'calls.gif'));\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'nodot'));\n"
                "show(Kenwise::Api::ent_draw($top, 'No Such Graph', 'x.svg'));\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'opt.svg', 'Nosuch=1'));\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'missing/dir/x.png'));\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'missing/dir/x.svg'));\n"
                "show(Kenwise::Api::ent_draw($top, 'Invocation', 'x.vsd'));\n"
                "show(Kenwise::Api::visio_draw($top, 'Invocation', 'y.png'));\n"
                "show(Kenwise::Api::visio_draw($top, 'No Such Graph', 'y.vsd'));\n"
                "show(Kenwise::Api::visio_quit());\n"
                "eval { Kenwise::Api::ent_draw($top) }; print $@ =~ /^(Usage: [^ ]+)/ ? \"$1\\n\" : \"no usage\\n\";\n");
  // The files that cannot be written: the devices' own texts.
  const std::regex unwritable("\n(cannot [^\n]*missing/dir/x\\.png[^\n]*)\n(cannot [^\n]*missing/dir/x\\.svg[^\n]*)\n");
  // The messages for the unwritable paths come from the output devices, so only their start and
  // the path are matched. They are then replaced by placeholders before the full comparison.
  std::smatch texts;
  ASSERT_TRUE(std::regex_search(output, texts, unwritable)) << output;
  output.replace(texts.position(0), texts.length(0), "\n@png\n@svg\n");
  EXPECT_EQ(output,
            "unsupported file type\n"
            "unsupported file type\n"
            "unknown graph\n"
            "unknown option: Nosuch\n"
            "@png\n@svg\n"
            "no Visio application is available\n"
            "no Visio application is available\n"
            "unknown graph\n"
            "undef\n"
            "Usage: Kenwise::Api::ent_draw(entity,graph,file[,options])\n");
  EXPECT_FALSE(exists("calls.gif"));
  EXPECT_FALSE(exists("x.svg"));
  // An unknown option is reported, but the drawing is still written.
  EXPECT_TRUE(exists("opt.svg")) << "an option error still draws";
  EXPECT_FALSE(exists("x.vsd"));
}

}  // namespace
