// The site's entity pages and the loop that writes every entity's pages.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "infoview/infoview_common.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/dirs.h"
#include "publish/html.h"
#include "publish/run.h"
#include "publish/site_pages.h"
#include "publish/site_state.h"

namespace siteent {

// One token of an info field as fieldTokens reads it: its InfoToken kind, its text ("" when the
// reader gave none) and the entity it names, which token kinds without an entity leave null.
struct Token {
  int kind;
  std::string text;
  KdbEntity* entity;
};

// What every page of one loop shares: the ioreports directory when the
// "Globals Used" report is enabled ("" otherwise).
std::string& ioreportsDir() {
  // Lives for the whole process: siteGenEntityPages sets it before each loop, and
  // sitePutEntityPage reads it for every page of that loop.
  static std::string dir;
  return dir;
}

// The text comes already HTML-converted from tokenHtml. It stays plain when the file has no source
// page, so no link leads to a page that is never written; otherwise it links through
// Xroot.viewSource with the file's id and the line.
std::string sourceLink(KdbEntity* file, int line, const std::string& text) {
  if (!siteHasSourcePage(file)) return text;
  return "<a href='javascript:Xroot.viewSource(" + std::to_string(kdbEntityId(file)) + "," + std::to_string(line) +
         ");'>" + text + "</a>";
}

// One token as the HTML of a tree node.
std::string tokenHtml(const Token& token, InfoField* field, bool root) {
  // The token text is converted once here, and every case wraps this converted text.
  // EntityPage::field later escapes the whole node again with siteJsString, because the node goes
  // inside a JavaScript string literal.
  const std::string text = Html::convert(token.text.c_str());
  switch (token.kind) {
    case InfoTokenText:
      return text;
    case InfoTokenEntity:
    case InfoTokenEntry:
      // Only entities that get their own page are linked. The root node's name is shown in crimson
      // and every other entity in blue.
      if (!siteEntityIsPublished(token.entity)) return text;
      return "<a href='javascript:Xroot.ibLoad(" + std::to_string(kdbEntityId(token.entity)) + ");'>" +
             (root ? "<font color='#DC143C'>" : "<font color='#0000ff'>") + text + "</font></a>";
    case InfoTokenFile:
      return sourceLink(infoFieldContext(field), 1, text);
    case InfoTokenRefKind:
    case InfoTokenLine:
      // Reference-kind and line tokens open the context file at the line that the field carries as
      // its context integer.
      return sourceLink(infoFieldContext(field), infoFieldContextInt(field), text);
    case InfoTokenLabel:
      return "<b>" + text + "</b>";
    case InfoTokenNote:
      return "<i>" + text + "</i>";
    case InfoTokenType:
      // A type name leads to its page only when it has one.
      if (!siteEntityIsPublished(token.entity)) return text;
      return "<a href='javascript:Xroot.ibLoad(" + std::to_string(kdbEntityId(token.entity)) + ");'>" + text + "</a>";
    default:
      // Token kinds not listed here add nothing to the node.
      return "";
  }
}

std::vector<Token> fieldTokens(InfoField* field) {
  std::vector<Token> tokens;
  const char* text = nullptr;
  KdbEntity* entity = nullptr;
  // Reads tokens until infoTokenNext returns kind 0.
  for (int kind; (kind = infoTokenNext(field, &text, &entity)) != 0;) tokens.push_back({kind, text ? text : "", entity});
  infoTokenSkip(field);  // back to the first token for the next reader
  return tokens;
}

// Writes an info view as JavaScript statements that build a treeview tree (gFld, insFldX, insDocX)
// inside the page's script block. It holds a reference to the page, so it must not outlive that
// Html.
class EntityPage {
 public:
  EntityPage(Html& page, int id) : page_(page), id_(id) {}

  // Writes one node and then its children, depth first. The root node is foldersTree itself. An
  // expandable field becomes a folder variable named ent_<id>_<position>_<depth>, for example
  // ent_42_3_1 for entity 42, sibling 3, depth 1. Any other field becomes a leaf added with
  // gLnk("S", ...).
  void field(InfoField* field, int depth, bool root, const std::string& parent, int position) {
    const std::vector<Token> tokens = fieldTokens(field);
    std::string node;
    std::string out;
    if (root) {
      out = "foldersTree=gFld(\"";
      node = "foldersTree";
    } else if (infoFieldExpandable(field, 0)) {
      node = "ent_" + std::to_string(id_) + "_" + std::to_string(position) + "_" + std::to_string(depth);
      out = node + "=insFldX(" + parent + ",gFld(\"";
    } else {
      out = "insDocX(" + parent + ",gLnk(\"S\",\"";
    }
    std::string html;
    for (const Token& token : tokens) html += tokenHtml(token, field, root);
    // Closes the literal that was opened with a double quote. siteJsString escapes quotes and '<',
    // so markup inside a token cannot end the string or the script block.
    out += siteJsString(html.c_str());
    if (root) {
      // The root takes xID 'X0' and lowers counterI from 0 to -1, so the first insFldX child gets
      // 'X-1' and no xID repeats.
      out += "\",\"\");\nfoldersTree.treeID = \"" + std::to_string(id_) + "\";\nfoldersTree.xID = 'X0';\ncounterI--;\n";
    } else {
      out += "\",\"\"));\n";
    }
    page_.write(out.c_str());
    // Only a field whose first token is a label and that has a variable name (the root or a
    // folder) has its children written; leaves stop here.
    if (tokens.empty() || tokens.front().kind != InfoTokenLabel || node.empty()) return;
    InfoField** children = nullptr;
    const int count = infoFieldChildren(field, &children);
    // Each child's position is its index among its siblings, one level deeper, attached to this
    // node's variable.
    for (int i = 0; i < count; ++i) this->field(children[i], depth + 1, false, node, i);
  }

 private:
  Html& page_;
  const int id_;
};

// Treeview globals plus the insFldX/insDocX wrappers. Each wrapper gives a node an xID from a
// falling counter, 'X' for folders and 'Y' for leaves.
const char* const kTreeSettings[] = {
    "  USETEXTLINKS=0;",
    "  STARTALLOPEN=0;",
    "  PERSERVESTATE = 1;",
    "  USEICONS = 0;",
    "  HIGHLIGHT = 1;",
    "  ICONPATH = '../../treeview/';",
    "  var counterI = 0;",
    "  function insFldX(parentOb, childOb) {",
    "    childOb.xID = 'X' + counterI;",
    "    counterI--;",
    "    return insFld(parentOb, childOb);",
    "  }",
    "  function insDocX(parentOb, childOb) {",
    "    childOb.xID = 'Y' + counterI;",
    "    counterI--;",
    "    return insDoc(parentOb, childOb);",
    "  }",
    "  function op() {}",
};

const char* const kStyle[] = {
    "<style>",
    "   BODY {background-color: white}",
    "   TD {font-size: 10pt; ",
    "       font-family: verdana,helvetica; ",
    "           text-decoration: none;",
    "           white-space:nowrap;}",
    "   A  {text-decoration: underline;",
    "      color: black}",
    "</style>",
};

// A single-quoted var statement with the value escaped; for example jsVar("kindname", "C
// Function") gives var kindname = 'C Function';
std::string jsVar(const char* name, const std::string& value) {
  return std::string("var ") + name + " = '" + siteJsString(value.c_str()) + "';\n";
}

}  // namespace siteent

// Returns 0, or 1 when the entity has no info view or its page cannot be opened. Either 1 ends the
// whole loop of siteGenEntityPages.
int sitePutEntityPage(const std::string& nav, KdbEntity* entity, const std::vector<SiteGraphic>& graphics) {
  InfoView* view = infoView(entity);
  if (!view) return 1;
  const int id = kdbEntityId(entity);
  const char* shortName = kdbEntityName(entity);
  const std::string name = siteEntityName(entity);
  const char* kind = kdbKindName(kdbEntityKind(entity));
  int line = 0;
  KdbEntity* file = siteEntityFile(entity, &line, nullptr);
  // A location without a source page is not offered (srcid 0).
  if (file && !siteHasSourcePage(file)) {
    file = nullptr;
    line = 0;
  }

  // For example id 12345 gives nav/html12/ib12345.html.
  Html page(siteEntityPage(nav, id));
  if (page.failed()) {
    std::printf("unable to open file %s for entity %s\n", page.path().c_str(), name.c_str());
    infoViewDestroy(view);
    return 1;
  }
  page.html(1);
  page.write("<head>");
  page.title(name.c_str());
  page.scriptSrc("../root.js");
  for (const char* text : siteent::kStyle) page.line(text);
  page.newline();
  page.scriptSrc("../../treeview/ua.js");
  page.scriptSrc("../../treeview/ftiens4.js");
  page.newline();
  page.script(1);
  page.newline();
  page.printf("var id = %d;\n", id);
  page.write(siteent::jsVar("shortname", shortName ? shortName : "").c_str());
  page.write(siteent::jsVar("longname", name).c_str());
  page.write(siteent::jsVar("kindname", kind ? kind : "").c_str());
  page.printf("var srcid = %d;\n", file ? kdbEntityId(file) : 0);
  page.printf("var srcline = %d;\n", line);
  page.write(siteent::jsVar("srcname", file ? siteEntityName(file) : "").c_str());
  page.newline();
  for (const char* text : siteent::kTreeSettings) page.line(text);

  InfoField** sections = nullptr;
  const int count = infoViewSections(view, &sections);
  siteent::EntityPage tree(page, id);
  // The first section becomes the root. The others hang under foldersTree at position i-1, so with
  // three sections the second and third take positions 0 and 1.
  for (int i = 0; i < count; ++i) tree.field(sections[i], 0, i == 0, "foldersTree", i - 1);
  // Even with no sections foldersTree is defined, so initializeDocument has a tree to draw.
  if (count == 0) page.write("foldersTree=gFld(\"\",\"\");\n");

  int graphicsOn = 1;
  cProjGetZpGraphics(&graphicsOn);
  // Each entry carries the entity id as a quoted string, the view name, a prob field only when the
  // problem is not "ok", and the image path.
  if (graphicsOn) {
    page.line("var graphics = new Array();");
    for (size_t i = 0; i < graphics.size(); ++i) {
      const SiteGraphic& g = graphics[i];
      page.printf("graphics[%zu]={eid:'%d',vname:'", i, g.entityId);
      page.write(siteJsString(g.view.c_str()).c_str());
      page.write("'");
      if (g.problem != "ok") page.write((",prob:'" + siteJsString(g.problem.c_str()) + "'").c_str());
      page.write((",file:'" + siteJsString(g.file.c_str()) + "'").c_str());
      page.line("};");
    }
    page.newline();
  }
  // Declared even when empty, so the page always defines ioreports.
  page.line("var ioreports = new Array();");
  const std::string& io = siteent::ioreportsDir();
  // The report is listed only if io<id/1000>/io<id>.html exists under the ioreports directory; for
  // id 2500 that is io2/io2500.html. The error_code keeps a missing directory from throwing.
  if (!io.empty()) {
    const std::string sub = "io" + std::to_string(id / 1000);
    const std::string report = sub + "/io" + std::to_string(id) + ".html";
    std::error_code error;
    if (std::filesystem::is_regular_file(io + "/" + report, error))
      page.printf("ioreports[0]={eid:'%d',name:'Globals Used',file:'%s'};\n", id, report.c_str());
  }
  page.newline();
  page.script(0);
  page.write("</head>\n<body bgcolor=#ffffff topmargin=16 marginheight=16 onLoad='Xroot.ibOnLoad(this)'>\n");
  page.script(1);
  // Draws the tree that the head's script built.
  page.line("initializeDocument();");
  page.script(0);
  page.line("<noscript>");
  page.line("A tree for site navigation will open here if you enable JavaScript in your browser.");
  page.line("</noscript>");
  page.line("</body>");
  page.line("</html>");
  infoViewDestroy(view);
  return 0;
}

// The order matters: progress and the remembered source pages are reset, the ioreports directory
// is set and graphics are set up before any page. Each entity's diagrams are drawn before its page
// because the page lists them. Any nonzero result is returned at once.
int siteGenEntityPages(const std::string& nav, const std::vector<KdbEntity*>& entities, const SiteDirList& tree) {
  siteSetDone(0);
  siteSourcePagesForget();
  siteent::ioreportsDir() = runRowEnabled(RUN_ROW_IOREPORTS) ? dirsIoreports() : std::string();
  siteGraphicsInit();
  if (int result = sitePutSrcStyles(nav)) return result;
  int lastCheck = 0;
  int done = 0;
  for (KdbEntity* entity : entities) {
    std::vector<SiteGraphic> graphics;
    if (int result = siteEntityGraphics(nav, entity, &graphics)) return result;
    if (int result = sitePutEntityPage(nav, entity, graphics)) return result;
    if (int result = sitePutSourceIfFile(nav, entity)) return result;
    siteSetDone(++done);
    // A nonzero tick, meaning the host asked to stop, ends the loop with 1.
    if (siteTick(done, &lastCheck)) return 1;
  }
  if (int result = sitePutDirEntityPages(nav, tree)) return result;
  // Progress is set to the full count only after the directory pages are written.
  siteSetDone(static_cast<int>(entities.size()));
  return siteInfoMsg("Generation finished for " + std::to_string(entities.size()) + " entities");
}
