// The HTML lines of the tree reports.
#include "publish/adareport/ada_report_lines.h"
#include "publish/adareport/ada_reporthtml_state.h"

namespace adarep {
namespace {

// The start of a tree line: at depth 0 the entry's page (false when it
// could not be opened: nothing is written) and a blank line, deeper the
// depth marks.
bool start(std::string& out, int depth, const std::string& name) {
  if (depth == 0) {
    if (reporthtml_PageSwitch(name.c_str()) < 0) return false;
    out += '\n';
  } else {
    for (int i = 0; i < depth; ++i) out += "| ";
  }
  return true;
}

// The start and the name, linked to its dictionary entry when it has one.
bool begin(std::string& out, int depth, KdbEntity* entity, const std::string& name) {
  if (!start(out, depth, name)) return false;
  out += reporthtml_DictionaryLink(name.c_str(), entity);
  return true;
}

// The link of a repeated subtree to its expansion; the bare mark when the
// expansion was written to no page.
std::string repeatLink(const std::string& page, const std::string& anchor) {
  if (page.empty()) return " *** REPEATSUBTREE ***";
  return " *** <a href=\"" + htmlEscape(page.c_str()) + "#" + htmlEscape(anchor.c_str()) + "\">REPEATSUBTREE</a> ***";
}

void appendWord(std::string& out, const std::string& word) {
  out += ' ';
  out += word;
}

int finish(std::string& out) {
  out += '\n';
  reporthtml_Put(out);
  return 1;
}

// The expansion's anchor, closed before the name (which may be a link), and
// where it was written.
std::string subtreeAnchor(KdbEntity* entity, std::string* page, std::string* anchor) {
  const std::string id = ada_reportEntityIdText(entity);
  *page = reporthtml_PageFileName();
  *anchor = page->empty() ? std::string() : id;
  return "<a name=\"" + id + "\"></a>";
}

}  // namespace

int reporthtml_DeclTreeLine(int depth, KdbEntity* entity, const std::string& name, const std::string& kind,
                            const char* part) {
  std::string out;
  if (!begin(out, depth, entity, name)) return 0;
  appendWord(out, htmlEscape(kind.c_str()));
  appendWord(out, part);
  return finish(out);
}

int reporthtml_InvTreeLine(int depth, KdbEntity* entity, const std::string& name, const std::string& profile,
                           bool recursive, bool instance, bool repeat, const std::string& page,
                           const std::string& anchor) {
  std::string out;
  if (!begin(out, depth, entity, name)) return 0;
  if (!profile.empty()) appendWord(out, htmlEscape(profile.c_str()));
  if (recursive) out += " recursive";
  if (instance) out += " instantiation";
  if (repeat) out += repeatLink(page, anchor);
  return finish(out);
}

int reporthtmlInvSubtree(int depth, KdbEntity* entity, const std::string& name, const std::string& profile,
                         bool instance, std::string* page, std::string* anchor) {
  std::string out;
  if (!start(out, depth, name)) return 0;
  out += subtreeAnchor(entity, page, anchor) + reporthtml_DictionaryLink(name.c_str(), entity);
  if (!profile.empty()) appendWord(out, htmlEscape(profile.c_str()));
  if (instance) out += " instantiation";
  return finish(out);
}

int reporthtml_SimpleInvLine(int depth, KdbEntity* entity, const std::string& name, const std::string& profile) {
  std::string out;
  if (!begin(out, depth, entity, name)) return 0;
  if (!profile.empty()) appendWord(out, htmlEscape(profile.c_str()));
  return finish(out);
}

int reporthtml_WithTreeLine(int depth, KdbEntity* entity, const std::string& name, bool recursive, bool repeat,
                            const std::string& page, const std::string& anchor) {
  std::string out;
  if (!begin(out, depth, entity, name)) return 0;
  if (recursive) out += " recursive ";
  if (repeat) out += repeatLink(page, anchor);
  return finish(out);
}

int reporthtmlWithSubtree(int depth, KdbEntity* entity, const std::string& name, std::string* page,
                          std::string* anchor) {
  std::string out;
  if (!start(out, depth, name)) return 0;
  out += subtreeAnchor(entity, page, anchor) + reporthtml_DictionaryLink(name.c_str(), entity);
  return finish(out);
}

int reporthtml_SimpleWithLine(int depth, KdbEntity* entity, const std::string& name) {
  std::string out;
  if (!begin(out, depth, entity, name)) return 0;
  return finish(out);
}

}  // namespace adarep
