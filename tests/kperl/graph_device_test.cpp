// Device drawings of plug-in scripts: plug-ins of the kind "Graph::Device"
// written to a temporary directory named by VLT_SCRIPT_DIR, offered for the
// entities of a C project analysed by the built kenc, and drawn through
// Kenwise::Graph::Device on a recording device (in this process) and into
// SVG through ent_draw (by kperl_run, as a user runs it).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graph/display_recorder.h"
#include "graph/views/graph_display.h"
#include "graph/views/viewconfig.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/graph_device.h"
#include "kperl/plugin_catalog.h"
#include "kperl_test_support.h"
#include "lang/lang_profiles.h"

namespace {

// Tests Graph::Device plug-ins: Perl packages written as .upl files into a temporary directory
// that VLT_SCRIPT_DIR names, run against a C project with the functions leaf and top and the
// variable counter, analysed once. Each SetUp installs the language profiles, opens the project's
// database and resets the plug-in state; TearDown resets it again and closes the database.
// Drawings run through GraphDeviceDisplay on a DetailDevice. Its shapes list records each drawing
// call with pen, fill and font, and its inherited calls list records begin as a page and end.
// Printed reads back globals a plug-in left in the shared interpreter, and the last test runs
// kperl_run as a separate process and checks the SVG that ent_draw writes.
const char* const kDeviceSource =
    "static int leaf(int v) { return v * 2; }\n"
    "int top(int n) { return leaf(n) + 1; }\n"
    "int counter;\n";

// The project, analysed once for every test of this file.
kperltest::AnalysedProject& deviceProject() {
  // Analysed on first use and kept for the whole process; each SetUp asserts that its error is
  // empty.
  static kperltest::AnalysedProject analysed({{"d.c", kDeviceSource}});
  return analysed;
}

// What reaches the device, with the arguments the package passes on.
class DetailDevice : public RecordingDevice {
 public:
  // One text for each drawing call, in the order the calls arrived.
  std::vector<std::string> shapes;

 protected:
  // Writes a pen as colour name, style number and width, with - for a pen without a colour and
  // nopen for no pen at all. A dashed pen of width 3 in colour 1,2,3 reads pen(#010203,1,3).
  static std::string pen(Pen* p) {
    return p ? "pen(" + (p->color ? p->color->name : std::string("-")) + "," + std::to_string(p->style) + "," +
                   std::to_string(p->width) + ")"
             : "nopen";
  }
  static std::string fill(Color* c) { return c ? " fill " + c->name : ""; }
  void DrawRectangle(int x1, int y1, int x2, int y2, int r, Pen* p, Color* f) override {
    shapes.push_back("rect " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
                     std::to_string(y2) + " r" + std::to_string(r) + " " + pen(p) + fill(f));
  }
  void DrawPolyline(const Graph::DevicePoint* points, int n, Pen* p) override {
    std::string text = "line";
    // Points are written as x,y pairs. The line test's odd trailing 99 never arrives, so only
    // whole pairs reach the device.
    for (int i = 0; i < n; ++i) text += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    shapes.push_back(text + " " + pen(p));
  }
  // Only the number of points is recorded, not their positions.
  void DrawPolygon(const Graph::DevicePoint*, int n, Pen* p, Color* f) override {
    shapes.push_back("polygon " + std::to_string(n) + " " + pen(p) + fill(f));
  }
  void DrawEllipse(int x, int y, int rx, int ry, Pen* p, Color* f) override {
    shapes.push_back("ellipse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(rx) + " " +
                     std::to_string(ry) + " " + pen(p) + fill(f));
  }
  // Font flags are recorded as a number: bolditalic reads 3 and a font without a style 0. The
  // background is added only when one is given.
  void DrawText(int x, int y, Text* t, Color*) override {
    shapes.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + t->string + " " + t->font->name +
                     "/" + std::to_string(t->font->flags) + (t->background ? " on " + t->background->name : ""));
  }
};

// A counter for the whole process gives each plug-in a new package name, so plug-ins written in
// the same interpreter never declare the same package twice.
std::string devicePackage() {
  static int serial = 0;
  return "DeviceTest::P" + std::to_string(++serial);
}

// A Graph::Device plug-in: name, the answers of its tests and its do_draw.
std::string devicePlugin(const std::string& name, const std::string& testEntity, const std::string& doDraw,
                         const std::string& more = "") {
  // test_entity's body is the given expression, do_draw receives the device as $d, and more
  // appends extra subs such as test_global.
  return "package " + devicePackage() + ";\nsub name { '" + name +
         "' }\nsub kind { 'Graph::Device' }\nsub base { 'Graph::Device' }\nsub description { 'test' }\n"
         "sub default_active { 1 }\nsub test_entity { " + testEntity + " }\nsub do_draw { my ($d) = @_; " + doDraw +
         " }\n" + more + "1;\n";
}

class DevicePlugins : public kperltest::ScriptTest {
 protected:
  void SetUp() override {
    kperltest::ScriptTest::SetUp();
    ASSERT_EQ(deviceProject().error, "");
    langInstall();
    ASSERT_EQ(kdbDbOpen(deviceProject().db.c_str()), 0);
    ::setenv("VLT_SCRIPT_DIR", plugins.path.c_str(), 1);
    // Runs after VLT_SCRIPT_DIR names this test's directory.
    pluginReset();
  }
  void TearDown() override {
    ::unsetenv("VLT_SCRIPT_DIR");
    pluginReset();
    // Closes the database only if it is open, so a SetUp that stopped early leaves nothing to
    // close.
    if (kdbDbIsOpen()) kdbDbClose();
  }

  // Scans ids upward from 1 and stops at the first id without an entity, so an entity past a gap
  // in the ids is not found. A missing name answers null.
  static KdbEntity* Entity(const std::string& name) {
    for (int id = 1;; ++id) {
      KdbEntity* entity = kdbLookupEntityById(id);
      if (!entity) return nullptr;
      if (name == kdbEntityName(entity)) return entity;
    }
  }
  // Draws the plug-in's drawing once on a new recording device; its shapes.
  std::vector<std::string> Drawn(const char* name, KdbEntity* entity = nullptr) {
    // The shapes are copied out while display is still in scope.
    auto* device = new DetailDevice;
    GraphDeviceDisplay display(device, name, entity);
    display.Draw();
    return device->shapes;
  }
  // What a script printed (Kenwise::Api::print), after it ran.
  std::string Printed(const std::string& script) {
    // Clears earlier messages, so only what this script prints comes back.
    runner.messages.clear();
    EXPECT_EQ(Run(script), 0) << error;
    return runner.messages;
  }

  TempDir plugins;
};

using DeviceTexts = std::vector<std::string>;

// test_entity decides: 1 offers the drawing and applies it, 0 offers it but does not apply it, and
// -1 or a die leaves it unoffered.
TEST_F(DevicePlugins, TheTestsDecideWhichDrawingsAreOfferedAndWhichApply) {
  plugins.write("yes.upl", devicePlugin("Yes", "1", ""));
  plugins.write("zero.upl", devicePlugin("zero", "0", ""));
  plugins.write("no.upl", devicePlugin("No", "-1", ""));
  plugins.write("dies.upl", devicePlugin("Dies", "die 'broken'", ""));
  plugins.write("kind.upl", devicePlugin("Kinds", "$_[0]->kindname =~ /Function/ ? 1 : -1", "",
                                         "sub test_global { scalar(@_) == 0 ? 1 : -1 }\n"));
  KdbEntity* top = Entity("top");
  ASSERT_NE(top, nullptr);
  DeviceTexts offered;
  for (const char* const* name = deviceGraphPlugins(top); *name; ++name)
    if (std::string(*name) != "Function Card") offered.push_back(*name);  // the installation's sample
  EXPECT_EQ(offered, (DeviceTexts{"Kinds", "Yes", "zero"}));
  // Names match without regard to case: "yes" finds Yes.
  EXPECT_EQ(deviceGraphAppliesTo("yes", top), 1);
  EXPECT_EQ(deviceGraphAppliesTo("zero", top), 0);
  EXPECT_EQ(deviceGraphAppliesTo("Dies", top), 0);
  EXPECT_EQ(deviceGraphAppliesTo("no such drawing", top), 0);
  // A name that finds no plug-in draws nothing: not even a do_draw of the
  // main package is called.
  EXPECT_EQ(Printed("sub main::do_draw { $main::called = 1 } 1;"), "");
  EXPECT_EQ(Drawn("no such drawing"), DeviceTexts{});
  EXPECT_EQ(Printed("Kenwise::Api::print(defined $main::called ? 'called' : 'not called')"), "not called");
  // counter is not a function, so the Kinds test answers -1.
  EXPECT_EQ(deviceGraphAppliesTo("Kinds", Entity("counter")), 0);
  // Without an entity only test_global is asked, without arguments; a
  // plug-in without one is not offered.
  DeviceTexts global;
  for (const char* const* name = deviceGraphPlugins(nullptr); *name; ++name) global.push_back(*name);
  EXPECT_EQ(global, DeviceTexts{"Kinds"});
  EXPECT_EQ(deviceGraphAppliesTo("Kinds", nullptr), 1);
  // A plug-in is also found by its path.
  EXPECT_EQ(deviceGraphAppliesTo((plugins / "yes.upl").c_str(), top), 1);
}

// The catalogue gives device plug-ins the kind GRAPH_DEVICE_SCRIPT, matching names in any case,
// the installation's Function Card included, while Declaration stays a view.
TEST_F(DevicePlugins, TheCatalogueOffersThemAsKindTwoBeforeViewsOfTheSameName) {
  plugins.write("inv.upl", devicePlugin("invocation", "1", "$d->begin(10, 10); $d->end();"));
  KdbEntity* top = Entity("top");
  configInstall();
  GraphCatalog catalog(top);
  EXPECT_EQ(catalog.Kind("Invocation"), GRAPH_DEVICE_SCRIPT);
  EXPECT_EQ(catalog.Kind("FUNCTION CARD"), GRAPH_DEVICE_SCRIPT);
  EXPECT_EQ(catalog.Kind("Declaration"), GRAPH_VIEW);
  auto* device = new DetailDevice;
  // A script kind yields a GraphDeviceDisplay. Its Draw records begin(10, 10) as a page and then
  // end.
  std::unique_ptr<GraphDisplay> display(catalog.CreateDisplay("INVOCATION", device));
  ASSERT_NE(dynamic_cast<GraphDeviceDisplay*>(display.get()), nullptr);
  display->Draw();
  EXPECT_EQ(device->calls, (DeviceTexts{"page 10 10", "end"}));
  auto* other = new DetailDevice;
  // A clone keeps the package and the entity and draws the same calls on the new device.
  std::unique_ptr<GraphDisplay> clone(display->CloneOnDevice(other));
  auto* cloned = dynamic_cast<GraphDeviceDisplay*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->Package(), dynamic_cast<GraphDeviceDisplay*>(display.get())->Package());
  EXPECT_EQ(cloned->Entity(), top);
  clone->Draw();
  EXPECT_EQ(other->calls, (DeviceTexts{"page 10 10", "end"}));
}

// A rectangle's sixth argument is a radius when it is a number, otherwise the pen; a fill may
// follow. Pens default to style 0 and width 1; Dashed is 1, dotted is 2, and the unknown style
// wavy reads as 0. color(1, 2, 3) is named #010203.
TEST_F(DevicePlugins, ThePackagePassesItsArgumentsToTheDevice) {
  plugins.write("all.upl", devicePlugin("All", "1",
      "my $red = $d->color('red'); my $rgb = $d->color(1, 2, 3);\n"
      "my $solid = $d->pen($red); my $dashed = $d->pen($rgb, 'Dashed', 3); my $dotted = $d->pen($red, 'dotted');\n"
      "my $odd = $d->pen($red, 'wavy');\n"
      "my $font = $d->font('Times', 10, 'bolditalic'); my $plain = $d->font('Courier');\n"
      "$d->begin(300, 200);\n"
      "$d->rectangle(1, 2, 30, 40, $solid);\n"
      "$d->rectangle(1, 2, 30, 40, 5, $dashed);\n"
      "$d->rectangle(1, 2, 30, 40, $solid, $rgb);\n"
      "$d->rectangle(1, 2, 30, 40, 6, $dotted, $red);\n"
      "$d->line([0, 0, 10, 10, 99], $odd);\n"
      "$d->polygon([0, 0, 10, 0, 10, 10], $solid, $red);\n"
      "$d->ellipse(50, 60, 7, 8, $solid);\n"
      "$d->text(5, 6, 'word', $font, $red, $rgb);\n"
      "$d->text(5, 7, 'plain', $plain, $red);\n"
      "$d->end();"));
  EXPECT_EQ(Drawn("All"), (DeviceTexts{"rect 1 2 30 40 r0 pen(red,0,1)",
                                 "rect 1 2 30 40 r5 pen(#010203,1,3)",
                                 "rect 1 2 30 40 r0 pen(red,0,1) fill #010203",
                                 "rect 1 2 30 40 r6 pen(red,2,1) fill red",
                                 "line 0,0 10,10 pen(red,0,1)",
                                 "polygon 4 pen(red,0,1) fill red",  // closed by the device
                                 "ellipse 50 60 7 8 pen(red,0,1)",
                                 "text 5 6 word Times/3 on #010203",
                                 "text 5 7 plain Courier/0"}));
}

// Each wrong call dies with its usage text, the eval catches it, and the drawing goes on. The die
// after begin ends do_draw, so end is never reached.
TEST_F(DevicePlugins, AWrongCallDiesWithItsUsageAndTheDrawingGoesOn) {
  // Each call's error text is printed by a later script.
  plugins.write("usage.upl", devicePlugin("Usage", "1",
      "my $c = $d->color('red'); my $p = $d->pen($c); my $f = $d->font('Times');\n"
      "my @calls = (sub { $d->color(1, 2) }, sub { $d->begin(1) }, sub { $d->end(1) },\n"
      "  sub { $d->rectangle(1, 2, 3, 4, 5) }, sub { $d->rectangle(1, 2, 3, 4, $c) },\n"
      "  sub { $d->rectangle(1, 2, 3, 4, $p, $c, $c) }, sub { $d->line('0,0', $p) },\n"
      "  sub { $d->pen($p) }, sub { $d->text(1, 2, 'x', $c, $c) }, sub { $d->ellipse(1, 2, 3, 4, $f) },\n"
      "  sub { $d->polygon([1, 2], $p, $c, $c) }, sub { $d->font() }, sub { Kenwise::Graph::Device::end(42) });\n"
      "for my $call (@calls) { eval { $call->(); 1 } and next; my $e = $@; $e =~ s/ at .*//s; push @main::usage, $e }\n"
      "$d->begin(5, 5); die 'late'; $d->end();"));
  auto* device = new DetailDevice;
  GraphDeviceDisplay display(device, "Usage", nullptr);
  display.Draw();  // the script's death is not reported
  // Only the page: the wrong calls drew nothing, and the die came before end.
  EXPECT_EQ(device->calls, DeviceTexts{"page 5 5"});
  // The rectangle usage appears three times, for a missing pen, a colour where the pen goes, and
  // one argument too many. Calling end as a plain function on 42 gives end's usage.
  EXPECT_EQ(Printed("Kenwise::Api::print(join(\"\\n\", @main::usage));"),
            "Usage: color(device,name or r,g,b)\n"
            "Usage: begin(device,width,height)\n"
            "Usage: end(device)\n"
            "Usage: rectangle(device,x1,y1,x2,y2[,radius],pen [,bgcolor])\n"
            "Usage: rectangle(device,x1,y1,x2,y2[,radius],pen [,bgcolor])\n"
            "Usage: rectangle(device,x1,y1,x2,y2[,radius],pen [,bgcolor])\n"
            "Usage: line(device,array (x,y),pen)\n"
            "Usage: pen(device,color [,style [,width]])\n"
            "Usage: text(device,x,y,string,Font,Color [,BGColor])\n"
            "Usage: ellipse(device,x,y,rx,ry,pen [,bgcolor])\n"
            "Usage: polygon(device,array (x,y),pen [,bgcolor])\n"
            "Usage: font(device,name [,size [,style]])\n"
            "Usage: end(device)");
}

// A device, colour or pen kept in globals outlives its drawing. Using it later dies with a message
// naming the method and the kind of object.
TEST_F(DevicePlugins, ObjectsKeptPastTheDrawingAreRefused) {
  plugins.write("keep.upl", devicePlugin("Keep", "1",
      "$main::device = $d; $main::color = $d->color('red'); $main::pen = $d->pen($main::color);"));
  // Keep only stores objects, so nothing is drawn.
  ASSERT_EQ(Drawn("Keep"), DeviceTexts{});
  EXPECT_EQ(Printed("for my $call (sub { $main::device->begin(1, 1) }, sub { $main::device->color('red') }) {\n"
                    "  eval { $call->() }; my $e = $@; $e =~ s/ at .*//s; Kenwise::Api::print(\"$e\\n\") }\n"),
            "Kenwise::Graph::Device::begin: the device was kept past the drawing that made it\n"
            "Kenwise::Graph::Device::color: the device was kept past the drawing that made it\n");
  // A colour or pen of an earlier drawing on a live device is refused too.
  plugins.write("reuse.upl", devicePlugin("Reuse", "1",
      "$d->begin(4, 4); eval { $d->rectangle(0, 0, 1, 1, $main::pen) }; ($main::reuse = $@) =~ s/ at .*//s;"));
  // A pen from the Keep drawing is refused even on the live device of a new drawing.
  EXPECT_EQ(Drawn("Reuse"), DeviceTexts{});
  EXPECT_EQ(Printed("Kenwise::Api::print($main::reuse)"),
            "Kenwise::Graph::Device::rectangle: the pen was kept past the drawing that made it");
}

// Aborting twice never calls the script's abort, even though support_abort answers 1, and the
// display is still not aborted afterwards.
TEST_F(DevicePlugins, AbortNeverCallsTheScript) {
  plugins.write("abort.upl",
                devicePlugin("Abortable", "1", "$d->begin(1, 1);", "sub abort { $main::aborted++ }\n"
                                                                   "sub support_abort { 1 }\n"));
  GraphDeviceDisplay display(new DetailDevice, "Abortable", nullptr);
  display.Abort();
  display.Abort();
  EXPECT_EQ(display.IsAborted(), 0);
  EXPECT_EQ(Printed("Kenwise::Api::print(defined $main::aborted ? 'called' : 'not called')"), "not called");
}

// ent_draw of a plug-in's drawing into SVG, as a user runs it.
TEST_F(DevicePlugins, EntDrawWritesTheDrawingIntoSvg) {
  plugins.write("hello.upl", devicePlugin("Hello Box", "1",
      "my $red = $d->color('red'); my $pen = $d->pen($red, 'solid', 2);\n"
      "$d->begin(120, 60); $d->rectangle(10, 10, 110, 50, $pen);\n"
      "$d->text(20, 20, 'hello <&>', $d->font('Helvetica', 10), $d->color('black')); $d->end();"));
  // The script finds top by name and asks ent_draw for 'hello box', which differs in case from
  // Hello Box, writing hello.svg. It prints drawn when ent_draw returns undef.
  dir.write("draw.pl",
            "my ($top) = grep { Kenwise::Api::ent_name($_) eq 'top' } Kenwise::Api::db_ents(42, 'function');\n"
            "my $error = Kenwise::Api::ent_draw($top, 'hello box', 'hello.svg');\n"
            "print defined $error ? $error : 'drawn', \"\\n\";\n");
  // VLT_SCRIPT_DIR is set only for the child process, which opens the same database file.
  const std::string command = "cd '" + dir.path + "' && VLT_SCRIPT_DIR='" + plugins.path + "' '" KPERL_RUN "' -db '" +
                              deviceProject().db + "' draw.pl >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir / "err.txt");
  EXPECT_EQ(slurp(dir / "out.txt"), "drawn\n");
  const std::string svg = slurp(dir / "hello.svg");
  // The SVG size comes from begin's width and height, the pen's colour and width become stroke
  // attributes, and the text is escaped for XML.
  EXPECT_NE(svg.find("<svg width=\"120\" height=\"60\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("stroke=\"red\" stroke-width=\"2\""), std::string::npos) << svg;
  EXPECT_NE(svg.find(">hello &lt;&amp;&gt;<"), std::string::npos) << svg;
}

}  // namespace
