// The Data Dictionary and the cross-reference reports (program units,
// objects, types, generic instantiations, exceptions, renamings): their
// collectors, their writers, the begin and end of a report in both outputs,
// and the text forms of their lines.
#include <string_view>

#include "kdb/model/kdb_comment.h"
#include "kdb/model/kdb_ref.h"
#include "publish/adareport/ada_report_lines.h"
#include "publish/adareport/ada_report_shared.h"
#include "publish/adareport/ada_reporthtml.h"
#include "publish/adareport/ada_reporttext.h"

namespace adarep {
namespace {

// A reference that keeps an instance's copy of a unit in the reports.
const char* const kUnitUseKinds = "callby,renamecallby,withby,refby,usepackageby";

// A copy made for a generic instance.
bool isInstanceCopy(KdbEntity* entity) { return hasReference(entity, "instanceof copy"); }

// An instance's copy of a program unit is left out unless the project uses it.
bool isUnusedUnitCopy(KdbEntity* entity) {
  // True only for an entity of kUnitKinds that is an instance copy and has none of the
  // kUnitUseKinds references; a copy that is called or withed even once stays listed.
  return kdbEntityIsKind(entity, kUnitKinds) && isInstanceCopy(entity) && !hasReference(entity, kUnitUseKinds);
}

bool isCopiedParameter(KdbEntity* entity) { return kdbEntityIsKind(entity, "ada parameter") && isInstanceCopy(entity); }

template <typename Keep>
EntityList collect(const char* kinds, Keep keep) {
  // Filters the kinds outside "standard" through keep, then passes the list to
  // ada_reportSortedList, so each collector returns the report order rather than database order.
  return ada_reportSortedList(entitiesWhere(kinds, keep));
}

EntityList collectDictionary() {
  // The dictionary takes every listed kind and drops only unused unit copies and copied
  // parameters.
  return collect(
      "ada component,ada constant,ada enumeration literal,ada entry,ada exception,ada function,ada object,ada loop,"
      "ada package,ada parameter,ada procedure,ada protected,ada task,ada type",
      [](KdbEntity* e) { return !isUnusedUnitCopy(e) && !isCopiedParameter(e); });
}

EntityList collectUnits() {
  // An instance copy of a unit stays only when the project uses it; the kind text "~object ~type"
  // leaves protected objects and protected types out of this report.
  return collect("ada entry,ada function,ada package,ada procedure,ada protected ~object ~type,ada task",
                 [](KdbEntity* e) { return !isInstanceCopy(e) || hasReference(e, kUnitUseKinds); });
}

EntityList collectObjects() {
  return collect("ada component,ada constant,ada object,ada loop,ada parameter",
                 [](KdbEntity* e) { return !isCopiedParameter(e); });
}

EntityList collectTypes() {
  return collect("ada type,ada subtype,ada enumeration literal", [](KdbEntity*) { return true; });
}

EntityList collectInstances() {
  // Instances are the entities with an "instanceof ~copy" reference that are not themselves
  // instance copies.
  return collect("ada function,ada package,ada procedure",
                 [](KdbEntity* e) { return hasReference(e, "instanceof ~copy") && !isInstanceCopy(e); });
}

EntityList collectRenames() {
  return collect("ada function,ada package,ada procedure,ada constant,ada exception,ada object",
                 [](KdbEntity* e) { return hasReference(e, "rename"); });
}

// Whether a reference names an entity of the project (outside "standard").
bool fromProject(KdbReference* reference) { return !inStandard(kdbReferenceEntity(reference)); }

// A predefined exception counts when a unit of the project (not an instance
// copy) renames, handles or raises it.
bool projectUsesException(KdbEntity* exception) {
  // The loop stops at the first renaming, handling or raising entity that is outside "standard"
  // and is not an instance copy; a null referencing entity never counts. The list is freed even
  // when n is 0.
  KdbReference** refs = nullptr;
  const int n = kdbEntityReferences(exception, "renameby,handleby,raiseby", nullptr, 0, &refs);
  bool used = false;
  for (int i = 0; i < n && !used; ++i) {
    KdbEntity* by = kdbReferenceEntity(refs[i]);
    used = by && !inStandard(by) && !isInstanceCopy(by);
  }
  kdbListReferenceFree(refs);
  return used;
}

EntityList collectExceptions() {
  // Unlike the other collectors, this one starts from every exception, including those of
  // "standard", and then drops each predefined one the project does not use. For example, a
  // predefined exception raised by a project procedure stays, while one handled only inside
  // "standard" goes.
  EntityList list = entitiesOfKinds("ada exception ~object");
  std::erase_if(list, [](KdbEntity* e) { return inStandard(e) && !projectUsesException(e); });
  return ada_reportSortedList(std::move(list));
}

// Row kRowDictionary, HTML base "dictionary", text extension "dic"; this one record drives
// reportBegin for both outputs.
const ReportNames kDictionary{kRowDictionary,    "dictionary", "Data Dictionary",
                              "Data Dictionary", "dic",        "Data Dictionary Summary Report"};

int writeDictionary(const EntityList& items) {
  // html is false when the HTML output is off or the report page did not open, so the whole report
  // then writes no HTML entry.
  const bool html = reportBegin(kDictionary);
  for (KdbEntity* e : items) {
    // A stop request ends the list at the next entity; reportEnd still closes whatever reportBegin
    // opened.
    if (stopRequested()) break;
    const std::string name = ada_reportDisplayName(e);
    const std::string kind = ada_reportKindText(e);
    KdbEntity* file = nullptr;
    std::string line;
    const std::string fileName = ada_reportDeclLocation(e, &file, &line);
    // The comment text lives until the next lookup: copied for both forms.
    const char* found = kdbComment(e, options().commentStyle, 0, nullptr);
    const std::string comment = found ? found : "";
    // text is null when the entity has no comment, which lets both writers leave the comment lines
    // out.
    const char* text = found ? comment.c_str() : nullptr;
    // The location line is written only when ada_reportDeclLocation found a declaring file.
    if (textOn()) addLines(reporttextDD(name, kind, fileName, line, text, file != nullptr));
    if (html) addLines(reporthtml_DDEntry(e, name, kind, file, fileName, line, text));
    ada_reportProgress(0);
  }
  reportEnd(html);
  return 0;
}

// One cross-reference report: its names, the reference kinds of its lines
// and the entity's declared-as text.
struct XrefReport {
  ReportNames names;
  // A function rather than a string, so the program unit list can follow the dotRefs option as it
  // is set when the report runs.
  const char* (*refKinds)();
  std::string (*declaredAs)(KdbEntity* entity, bool* any);
  // Whether a reference of the entity's list is written.
  bool (*keep)(KdbEntity* entity, KdbReference* reference);
};

std::string typeText(KdbEntity* entity, bool* any) {
  const char* type = ada_reportTypeText(entity);
  *any = type && *type;
  return *any ? type : "";
}

// The type text, and after it the renamed entity of an object that renames
// exactly one.
std::string objectDeclaredAs(KdbEntity* entity, bool* any) {
  std::string text = typeText(entity, any);
  KdbReference** refs = nullptr;
  // The renames part is added only for exactly one rename reference; with none or several, the
  // type text stands alone. For example, type text T and one renamed entity give "T renames "
  // followed by its long name, and with no type text the result starts at "renames".
  if (kdbEntityReferences(entity, "rename", nullptr, 0, &refs) == 1) {
    if (!text.empty()) text += ' ';
    text += "renames ";
    text += ada_reportRefEntityLongName(refs[0], nullptr);
    *any = true;
  }
  kdbListReferenceFree(refs);
  return text;
}

bool keepAll(KdbEntity*, KdbReference*) { return true; }

// The body's file declaration repeats the body declaration when the unit
// also has one in a unit.
bool keepUnitReference(KdbEntity* entity, KdbReference* reference) {
  // Drops a "declarein body file" reference only when the entity also has a "declarein body ~file"
  // reference; otherwise the file line is the only body declaration and is kept.
  return !kdbReferenceIsKind(reference, "ada declarein body file") || !hasReference(entity, "declarein body ~file");
}

// Of a predefined exception only its declaration and the project's uses.
bool keepExceptionReference(KdbEntity* entity, KdbReference* reference) {
  // Exceptions of the project keep every reference. A predefined one keeps its declarein reference
  // and the references from entities outside "standard".
  return !inStandard(entity) || kdbReferenceIsKind(reference, "declarein") || fromProject(reference);
}

// The position of each entry is the Index that installDictionaryReports gives to writeXrefOf, and
// the entry's row must match the row it is installed under: 1, 2, 3, 10, 11 and 12 in order.
const XrefReport kXrefs[] = {
    {{1, "progunit_xref", "Program Unit Cross Reference", "Program Unit Cross Reference", "pux",
      "Program Unit Cross Reference Report"},
     [] {
       // With dotRefs set, the unit list also shows dotby and useby references.
       return options().dotRefs ? "callby,renamecallby,declarein,dotby,renameby,usepackageby,withby,"
                                  "instance ~copy ~declare,refby,child,typedby,useby"
                                : "callby,renamecallby,declarein,renameby,usepackageby,withby,"
                                  "instance ~copy ~declare,refby,child,typedby";
     },
     typeText,
     keepUnitReference},
    {{2, "object_xref", "Object Cross Reference", "Object Cross Reference", "obx", "Object Cross Reference Report"},
     [] { return "callby,declarein,renameby,setby,useby,refby"; },
     objectDeclaredAs,
     keepAll},
    {{3, "type_xref", "Type Cross Reference", "Type Cross Reference Report", "tyx", "Type Cross Reference Report"},
     [] { return "declarein,derive,typesubtype,typedby ~implicit,usetypeby,refby,setby"; },
     typeText,
     keepAll},
    {{10, "Gen_inst", "Generic Instantiation", "Generic Instantiation", "gnx", "Generic Instantiation Report"},
     [] { return "instanceof ~copy"; },
     typeText,
     keepAll},
    {{11, "exception_xref", "Exception Cross Reference", "Exception Cross Reference", "exx",
      "Exception Cross Reference Report"},
     [] { return "declarein,renameby,handleby,raiseby"; },
     typeText,
     keepExceptionReference},
    {{12, "renames", "Renames Report", "Renames Report", "rnx", "Renames Report"},
     [] { return "rename"; },
     typeText,
     keepAll},
};

int writeXref(const XrefReport& report, const EntityList& items) {
  const bool html = reportBegin(report.names);
  for (KdbEntity* e : items) {
    if (stopRequested()) break;
    const std::string name = ada_reportDisplayName(e);
    const std::string kind = ada_reportKindText(e);
    bool any = false;
    const std::string declared = report.declaredAs(e, &any);
    // A null declaredAs makes both headings leave out the declared-as part.
    const char* declaredAs = any ? declared.c_str() : nullptr;
    if (textOn()) addLines(reporttext_XrefHeading(declaredAs, name, kind));
    if (html) addLines(reporthtml_XrefHeading(e, name, kind, declaredAs));
    KdbReference** refs = nullptr;
    // The references come as one list per entity and are filtered by report.keep; the list is
    // freed once its lines are written, and progress counts entities, not reference lines.
    const int n = kdbEntityReferences(e, report.refKinds(), nullptr, 0, &refs);
    for (int i = 0; i < n; ++i) {
      if (!report.keep(e, refs[i])) continue;
      const std::string refKind = ada_reportRefKindText(refs[i]);
      const std::string file = ada_reportRefFileName(refs[i]);
      const std::string line = ada_reportRefLineText(refs[i]);
      KdbEntity* other = nullptr;
      const std::string otherName = ada_reportRefEntityName(refs[i], &other);
      // The padding before the other entity's name is computed once from the kind, file and line
      // texts and is passed to both forms.
      const int width = xrefColumnBlanks(refKind, file, line);
      if (textOn()) addLines(reporttext_XrefLine(refKind, file, line, otherName, width));
      if (html) addLines(reporthtml_XrefLine(refKind, kdbReferenceFile(refs[i]), file, line, other, otherName, width));
    }
    kdbListReferenceFree(refs);
    ada_reportProgress(0);
  }
  reportEnd(html);
  return 0;
}

// Turns a table entry into a function with the writer signature, so installDictionaryReports can
// install one for each row.
template <int Index>
int writeXrefOf(const EntityList& items) {
  return writeXref(kXrefs[Index], items);
}

void textLine(std::string_view text) { reporttext_Put(text); }

}  // namespace

bool reportBegin(const ReportNames& names) {
  if (textOn()) addLines(reporttext_ReportBegin(names.extension, names.heading, ""));
  // The text report starts even when the HTML page cannot open; the false return value then tells
  // the writer to skip its HTML lines.
  if (!htmlOn() || !reporthtml_ReportOpen(names.row, names.base)) return false;
  reporthtml_TOC_WriteEntry(reporthtml_TOC_PageName(names.base).c_str(), names.toc);
  // An unsplit page gets its own head, with the escaped page title as both title and heading, and
  // it opens a pre block for the lines.
  if (!reporthtml_SplitActive()) {
    const std::string title = htmlEscape(names.pageTitle);
    reporthtml_Put("<html><head><title>" + title + "</title></head>");
    reporthtml_Put("<body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>" + title + "</h2><hr><pre>\n");
  }
  return true;
}

// Ends the text report whenever text is on, and ends the HTML page only when reportBegin returned
// true for it.
void reportEnd(bool html) {
  if (textOn()) reporttext_ReportEnd();
  if (html) reporthtml_ReportClose();
}

// ---- text forms ----

int reporttextDD(const std::string& name, const std::string& kind, const std::string& file, const std::string& line,
                 const char* comment, bool hasFile) {
  reporttext_Need(3);
  // The entry starts with a blank line and the name line, so the count is 2 before any comment or
  // file lines.
  int lines = 2;
  textLine("\n" + name + "   (" + kind + ")\n");
  // One line per comment line; a final line end ends the comment.
  std::string_view rest = comment ? comment : "";
  // For example, the comment "a\nb\n" writes "  a" and "  b" and then stops, because the text
  // after the final line end is empty. "a\nb" writes the same two lines. The count becomes 4, or 5
  // with the file line.
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    textLine("  ");
    textLine(rest.substr(0, end));
    textLine("\n");
    ++lines;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  if (hasFile) {
    textLine("   [" + file + ", " + line + "]\n");
    ++lines;
  }
  return reporttext_Count(lines);
}

int reporttext_XrefHeading(const char* declaredAs, const std::string& name, const std::string& kind) {
  reporttext_Need(3);
  textLine("\n" + name + "   (" + kind + ")\n");
  // Without a declared-as text, the heading is only the blank line and the name line.
  if (!declaredAs) return reporttext_Count(2);
  // A text that does not fit the page is cut with "...".
  constexpr size_t kFits = kTextPageWidth - 16;
  const std::string_view text = declaredAs;
  textLine("  Declared as: ");
  // The label takes 15 columns. A text of kFits characters or more is cut to kFits - 3 characters
  // and followed by "...", so the cut line ends one column short of kTextPageWidth.
  textLine(text.size() < kFits ? text : text.substr(0, kFits - 3));
  textLine(text.size() < kFits ? "\n" : "...\n");
  return reporttext_Count(3);
}

int reporttext_XrefLine(const std::string& kind, const std::string& file, const std::string& line,
                        const std::string& name, int width) {
  reporttext_Need(1);
  // The width blanks go between the location and the other entity's name.
  textLine("    " + kind + " [" + file + ", " + line + "]   " + std::string(static_cast<size_t>(width), ' ') + name +
           "\n");
  return reporttext_Count(1);
}

void installDictionaryReports() {
  // Each row gets a collector and a writer; each cross-reference row must pair with the kXrefs
  // index whose names carry that same row.
  setReportOps(kRowDictionary, collectDictionary, writeDictionary);
  setReportOps(1, collectUnits, writeXrefOf<0>);
  setReportOps(2, collectObjects, writeXrefOf<1>);
  setReportOps(3, collectTypes, writeXrefOf<2>);
  setReportOps(10, collectInstances, writeXrefOf<3>);
  setReportOps(11, collectExceptions, writeXrefOf<4>);
  setReportOps(12, collectRenames, writeXrefOf<5>);
}

}  // namespace adarep
