// The HTML lines of the Data Dictionary and of the cross-reference reports.
#include "kdb/model/kdb_ref.h"
#include "publish/adareport/ada_report_lines.h"
#include "publish/adareport/ada_reporthtml_state.h"

namespace adarep {
namespace {

// The cross-reference report that lists an entity of the dictionary, tried
// in this order; `slot` is its place among the site's enabled flags.
struct XrefTarget {
  const char* kinds;
  int row;
  const char* base;
  int slot;
};
const XrefTarget kXrefTargets[] = {
    {"ada component,ada constant,ada object,ada parameter", 2, "object_xref", 1},
    {"ada type,ada subtype", 3, "type_xref", 2},
    {"ada entry,ada function,ada package,ada procedure,ada protected,ada task", 1, "progunit_xref", 0},
    {"ada exception", 11, "exception_xref", 3},
};

// The link from a dictionary entry to the entity's cross reference, when
// that report is written in this run; "" otherwise.
std::string xrefLink(KdbEntity* entity) {
  const SiteState& s = site();
  for (const XrefTarget& target : kXrefTargets) {
    if (!kdbEntityIsKind(entity, target.kinds)) continue;
    if (!s.xrefEnabled[target.slot] || !reportEnabled(target.row)) return {};
    const std::string name = ada_reportDisplayNameFor(target.row, entity);
    std::string page = target.base;
    if (s.mode != 0) page += '_';
    if (s.mode == 1)
      page += letterPageName(reporthtml_PageOf(target.row, name.c_str()));
    else if (s.mode == 2)
      page += std::to_string(reporthtml_PageOf(target.row, name.c_str()));
    return "<a href=\"" + page + ".html#" + ada_reportEntityIdText(entity) + "\">[xref]</a>";
  }
  return {};
}

// The entity's name, linked to its dictionary entry when it has one.
std::string nameText(KdbEntity* entity, const std::string& name) {
  return reporthtml_DictionaryLink(name.c_str(), entity);
}

}  // namespace

int reporthtml_DDEntry(KdbEntity* entity, const std::string& name, const std::string& kind, KdbEntity* file,
                       const std::string& fileName, const std::string& line, const char* comment) {
  if (reporthtml_PageSwitch(name.c_str()) < 0) return 0;
  std::string out = "\n<a name=\"" + ada_reportEntityIdText(entity) + "\"><b>" + htmlEscape(name.c_str()) +
                    "</b></a>   (" + htmlEscape(kind.c_str()) + ")";
  out += xrefLink(entity);
  out += '\n';
  if (comment && *comment) {
    out += "<font color=#" + site().named.comment + ">";
    out += htmlEscape(comment);
    out += "</font>\n";
  }
  if (file) out += reporthtml_Print_FileLinkFromFileEntity(fileName.c_str(), line.c_str(), file) + "\n";
  reporthtml_Put(out);
  return file ? 1 : 0;
}

int reporthtml_XrefHeading(KdbEntity* entity, const std::string& name, const std::string& kind,
                           const char* declaredAs) {
  if (reporthtml_PageSwitch(name.c_str()) < 0) return 0;
  const std::string anchor =
      "<a name=\"" + ada_reportEntityIdText(entity) + "\"> </a>   (" + htmlEscape(kind.c_str()) + ")\n";
  std::string out = "\n";
  if (reporthtml_InDictionary(entity))
    out += nameText(entity, name) + anchor;
  else
    out += "<b>" + htmlEscape(name.c_str()) + "</b>" + anchor;
  if (declaredAs) out += "  Declared as: " + htmlEscape(declaredAs) + "\n";
  reporthtml_Put(out);
  return 3;
}

int reporthtml_XrefLine(const std::string& kind, KdbEntity* file, const std::string& fileName, const std::string& line,
                        KdbEntity* entity, const std::string& name, int width) {
  std::string out = "    " + htmlEscape(kind.c_str());
  out += file ? reporthtml_Print_FileLinkFromFileEntity(fileName.c_str(), line.c_str(), file)
              : reporthtml_Print_FileLinkFromEntity(fileName.c_str(), line.c_str(), entity);
  const std::string blanks(static_cast<size_t>(width > 0 ? width : 0), ' ');
  if (!name.empty()) out += blanks + " " + nameText(entity, name);
  out += '\n';
  reporthtml_Put(out);
  return 1;
}

}  // namespace adarep
