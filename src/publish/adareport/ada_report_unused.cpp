// The Ada reports of code that can go: unused objects, types and program
// units, with clauses whose unit the withing unit never accesses and use
// clauses whose package or type it never accesses. Every report is grouped
// by source file and written whole to the text output first, then to the
// HTML site.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "kdb/model/kdb_ref.h"
#include "publish/adareport/ada_report_shared.h"
#include "publish/adareport/ada_reporthtml.h"
#include "publish/adareport/ada_reporttext.h"
#include "util/text/str.h"

namespace adarep {
namespace {

// The references by which something uses a program unit.
const char* const kUnitUseRefs =
    "callby,renamecallby,renameby,refby,dotby,usepackageby,withby,instanceof copy,instance copy,"
    "instance ~declare,override,declarein formal,typedby,useby";
// The same for the subprograms that reachability may still list.
const char* const kSubprogramUseRefs =
    "renameby,refby,instanceof copy,instance copy,instance ~declare,override,declarein formal,typedby,useby";

// Case-insensitive comparison of the long name with each configured main. With no mains
// configured, the result is always false.
bool isMainUnit(KdbEntity* entity) {
  const std::string name = ada_reportLongName(entity);
  for (const std::string& main : options().mains)
    if (strICmp(main.c_str(), name.c_str()) == 0) return true;
  return false;
}

// A unary minus operator: the function "-" that declares exactly one
// parameter.
bool isUnaryMinus(KdbEntity* entity) {
  if (ada_reportShortName(entity) != "-") return false;
  // Such operators are kept out of both checks in collectUnusedUnits.
  return RefList(entity, "declare", "parameter").count == 1;
}

// An abstract subprogram that is used through one of its overriders.
bool isCalledThroughOverride(KdbEntity* entity) {
  // Only abstract entities qualify, and only if some overrider is called or rename-called.
  if (!kdbEntityIsKind(entity, "abstract")) return false;
  for (KdbReference* ref : RefList(entity, "overrideby", nullptr, 1))
    if (hasReference(kdbReferenceEntity(ref), "callby,renamecallby")) return true;
  return false;
}

// The entities reached from the entity by calls, depth first. An instance
// calls what its generic calls.
void addReachable(KdbEntity* entity, std::set<KdbEntity*>& reached) {
  // The start entity is not added to reached here; the caller adds it. A callee is pushed only on
  // its first insertion, so each entity is expanded once and call cycles end.
  std::vector<KdbEntity*> pending{entity};
  while (!pending.empty()) {
    KdbEntity* at = pending.back();
    pending.pop_back();
    KdbEntity* caller = at;
    RefList generic(at, "instanceof");
    // An instance follows the calls of its first generic.
    if (generic.count > 0 && kdbReferenceEntity(generic.refs[0])) caller = kdbReferenceEntity(generic.refs[0]);
    RefList calls(caller, "call,renamecall", nullptr, 1);
    // Pushed in reverse so that the first call is followed first.
    for (int i = calls.count - 1; i >= 0; --i) {
      KdbEntity* callee = kdbReferenceEntity(calls.refs[i]);
      if (callee && reached.insert(callee).second) pending.push_back(callee);
    }
  }
}

// The entities the main units reach: the roots and what they call.
std::set<KdbEntity*> reachableFromMains() {
  std::set<KdbEntity*> reached;
  for (KdbEntity* e : entitiesOutsideStandard("ada function,ada package,ada procedure,ada protected,ada task")) {
    if (hasReference(e, "callby")) continue;
    if (kdbEntityIsKind(e, "ada procedure,ada function") && !isMainUnit(e) &&
        RefList(e, "declarein", "generic").count == 0)
      continue;
    if (options().emptyInv ? hasReference(e, "instanceof") : !hasReference(e, "call")) continue;
    reached.insert(e);
    addReachable(e, reached);
  }
  return reached;
}

EntityList collectUnusedObjects() {
  EntityList list;
  for (KdbEntity* e : entitiesOutsideStandard("ada constant,ada exception,ada object ~loop ~task,ada parameter")) {
    // An object or parameter with any of these references counts as used.
    if (hasReference(e, "setby ~init,useby,raiseby,handleby,renameby,callby,refby,instanceof copy,instance copy"))
      continue;
    // A parameter is listed only when it has a declare body reference itself.
    if (kdbEntityIsKind(e, "ada parameter") && !hasReference(e, "declare body")) continue;
    list.push_back(e);
  }
  return ada_reportSortedList(list);
}

EntityList collectUnusedTypes() {
  EntityList list;
  for (KdbEntity* e : entitiesOutsideStandard("ada type,ada subtype"))
    if (!hasReference(e, "derive,typesubtype,typedby,usetypeby,refby,instanceof copy,instance copy"))
      list.push_back(e);
  return ada_reportSortedList(list);
}

EntityList collectUnusedUnits() {
  // The set merges duplicates from both passes. Its pointer order is replaced by the final sort.
  std::set<KdbEntity*> listed;
  for (KdbEntity* e :
       entitiesOutsideStandard("ada function,ada package,ada procedure,ada entry,ada protected ~object ~type"))
    if (!isMainUnit(e) && !hasReference(e, kUnitUseRefs) && !isUnaryMinus(e) && !isCalledThroughOverride(e))
      listed.insert(e);
  // The reachability pass runs only with unusedSubtrees on and at least one main.
  // kSubprogramUseRefs drops callby and renamecallby, so a subprogram called only from unreached
  // code is still listed.
  if (options().unusedSubtrees && !options().mains.empty()) {
    const std::set<KdbEntity*> reached = reachableFromMains();
    for (KdbEntity* e : entitiesOutsideStandard("ada function,ada procedure,ada entry"))
      // A main unit is where the program starts, whatever calls it.
      if (!reached.count(e) && !isMainUnit(e) && !hasReference(e, kSubprogramUseRefs) && !isUnaryMinus(e) &&
          !isCalledThroughOverride(e))
        listed.insert(e);
  }
  return ada_reportSortedList(EntityList(listed.begin(), listed.end()));
}

// Whether the long name belongs to the unit: the unit's own name, or a name
// declared inside it (the unit's name followed by '.').
bool isWithin(const std::string& name, const std::string& unit) {
  // For unit "A.B": "A.B" and "A.B.C" belong, but "A.BC" fails the '.' test and "A" fails the
  // prefix test.
  if (name.compare(0, unit.size(), unit) != 0) return false;
  return name.size() == unit.size() || name[unit.size()] == '.';
}

// The unit's references of the clause kinds whose target nothing inside the
// unit accesses through the access kinds.
RefList unneededReferences(KdbEntity* unit, const char* clauseKinds, const char* accessKinds) {
  RefList unneeded;
  const std::string name = ada_reportLongName(unit);
  // Clause references are taken once per target entity. A null unit gives an empty list, so
  // nothing is reported.
  for (KdbReference* ref : RefList(unit, clauseKinds, nullptr, 1)) {
    KdbEntity* target = kdbReferenceEntity(ref);
    // A clause on a renaming is judged by the accesses of the renamed unit.
    RefList renamed(target, "rename");
    // Only one level of renaming is followed, and only when there is exactly one rename reference.
    if (renamed.count == 1 && kdbReferenceEntity(renamed.refs[0])) target = kdbReferenceEntity(renamed.refs[0]);
    bool accessed = false;
    for (KdbReference* access : RefList(target, accessKinds, nullptr, 1))
      if (isWithin(ada_reportLongName(kdbReferenceEntity(access)), name)) {
        accessed = true;
        break;
      }
    // kdbListReferenceAppendOne returns the new length, which keeps count in step with refs.
    if (!accessed) unneeded.count = kdbListReferenceAppendOne(&unneeded.refs, ref, 0);
  }
  return unneeded;
}

EntityList collectWithsNotNeeded() {
  EntityList list;
  // The reference filter that must be present depends on redundantWithsUnneeded. It is a cheap
  // test before the full list is built.
  const char* present = options().redundantWithsUnneeded ? "with ~needed, with ~redundant" : "with ~needed ~redundant";
  for (KdbEntity* e : entitiesOutsideStandard(kUnitKinds))
    if (hasReference(e, present) && report_listWithsNotNeededReferences(e).count > 0) list.push_back(e);
  return ada_reportSortedListByLongName(list);
}

EntityList collectUsesNotNeeded() {
  EntityList list;
  for (KdbEntity* e : entitiesOutsideStandard(kUnitKinds))
    if (hasReference(e, kUnneededUseKinds) && report_listUsesNotNeededReferences(e).count > 0) list.push_back(e);
  return ada_reportSortedListByLongName(list);
}

// ---- text and HTML lines ----

std::string blanks(int width) { return std::string(static_cast<size_t>(std::max(0, width)), ' '); }

int reporttext_FileGroupHeader(const std::string& file) {
  // Writes a blank line and the file name, counting 2 lines after requesting 3.
  reporttext_Need(3);
  reporttext_Put("\n" + file + "\n");
  return reporttext_Count(2);
}

int reporthtml_FileGroupHeader(KdbEntity* file, const std::string& name) {
  // A negative page switch writes nothing and counts 0 lines.
  if (reporthtml_PageSwitch(name.c_str()) < 0) return 0;
  std::string line(1, '\n');
  line += reporthtml_Print_FileLinkFromEntity(name.c_str(), "0", file);
  line += '\n';
  reporthtml_Put(line);
  return 2;
}

int reporttext_UnusedLine(const std::string& name, const std::string& line, int width) {
  reporttext_Need(1);
  // For example, name "X", width 5 and line "12" give four spaces, "X", five blanks, a space and
  // "12".
  reporttext_Put("    " + name + blanks(width) + " " + line + "\n");
  return reporttext_Count(1);
}

int reporthtml_UnusedLine(KdbEntity* entity, const std::string& name, const std::string& line, int width) {
  reporthtml_Put("    " + reporthtml_DictionaryLink(name.c_str(), entity) + blanks(width) +
                 reporthtml_Print_LineLink(line.c_str()) + "\n");
  return 1;
}

int reporttext_NotNeededUnit(const std::string& name) {
  reporttext_Put("   " + name + "\n");
  return reporttext_Count(1);
}

int reporthtml_NotNeededUnit(KdbEntity* entity, const std::string& name) {
  reporthtml_Put("   " + reporthtml_DictionaryLink(name.c_str(), entity) + "\n");
  return 1;
}

int reporttext_NotNeededLine(const std::string& name, const std::string& line, int width, const char* note) {
  reporttext_Need(2);
  reporttext_Put("      " + name + blanks(width) + " " + line + " " + note + "\n");
  // Counts 2 lines, like the HTML form, which ends in a blank line.
  return reporttext_Count(2);
}

int reporthtml_NotNeededLine(KdbEntity* entity, const std::string& name, const std::string& line, int width,
                             const char* note) {
  reporthtml_Put("      " + reporthtml_DictionaryLink(name.c_str(), entity) + blanks(width) +
                 reporthtml_Print_LineLink(line.c_str()) + " " + htmlEscape(note) + "\n\n");
  return 2;
}

// ---- the writers ----

struct ReportNames {
  // Fields: row; HTML page base name; table-of-contents entry; text extension; text heading.
  int row;
  const char* base;
  const char* entry;
  const char* extension;
  const char* heading;
};

// One entry for each of rows 18 to 22.
const ReportNames kNames[] = {
    {kRowUnusedObjects, "unusedobj", "Unused Objects", "qno", "Unused Objects Report"},
    {kRowUnusedTypes, "unusedtype", "Unused Types", "qnt", "Unused Types Report"},
    {kRowUnusedUnits, "unusedprogunit", "Unused Program Units", "qnu", "Unused Program Units Report"},
    {kRowWithsNotNeeded, "withsnotneeded", "Withs Not Needed", "qwn", "Withs Not Needed"},
    {kRowUsesNotNeeded, "usesnotneeded", "Uses Not Needed", "qun", "Uses Not Needed"},
};

const ReportNames& namesOf(int row) {
  for (const ReportNames& n : kNames)
    if (n.row == row) return n;
  // A row not in the table falls back to the first entry.
  return kNames[0];
}

// One output of a grouped report: its begin, line operations and end.
struct Output {
  bool html;
  // Records whether begin succeeded, so end() closes only what was opened. Text always opens; HTML
  // opens only if reporthtml_ReportOpen succeeds.
  bool open = false;

  bool begin(const ReportNames& names) {
    if (!html) {
      addLines(reporttext_ReportBegin(names.extension, names.heading, ""));
      return open = true;
    }
    if (!reporthtml_ReportOpen(names.row, names.base)) return open = false;
    reporthtml_TOC_WriteEntry(reporthtml_TOC_PageName(names.base).c_str(), names.entry);
    // The generic head is written only when split mode is not active.
    if (!reporthtml_SplitActive()) reporthtml_Put(reporthtml_GenericHead(names.entry));
    return open = true;
  }
  void end() {
    if (!open) return;
    if (html)
      reporthtml_ReportClose();
    else
      reporttext_ReportEnd();
  }
  void header(KdbEntity* file) {
    const std::string name = ada_reportDisplayName(file);
    addLines(html ? reporthtml_FileGroupHeader(file, name) : reporttext_FileGroupHeader(name));
  }
};

// The files of the groups in file order, each with the entities that the
// file function places in it, in the list's order.
template <typename FilesOf>
std::vector<std::pair<KdbEntity*, EntityList>> groupByFile(const EntityList& items, FilesOf filesOf) {
  EntityList files;
  for (KdbEntity* e : items)
    for (KdbEntity* file : filesOf(e))
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  sortFiles(files);
  std::vector<std::pair<KdbEntity*, EntityList>> groups;
  for (KdbEntity* file : files) groups.emplace_back(file, EntityList{});
  for (KdbEntity* e : items)
    for (KdbEntity* file : filesOf(e))
      for (auto& group : groups)
        if (group.first == file && (group.second.empty() || group.second.back() != e)) group.second.push_back(e);
  return groups;
}

// An entity with no declaration file returns empty, so groupByFile drops it.
EntityList declarationFile(KdbEntity* entity) {
  KdbEntity* file = nullptr;
  ada_reportDeclLocation(entity, &file, nullptr);
  return file ? EntityList{file} : EntityList{};
}

int unusedMaximum(int row) {
  const ColumnMaxima& m = columnMaxima();
  // Any row other than 18 or 19 uses the unit maximum.
  return row == kRowUnusedObjects ? m.unusedObject : row == kRowUnusedTypes ? m.unusedType : m.unusedUnit;
}

void writeUnusedPass(int row, const EntityList& items, bool html) {
  Output out{html};
  // If the output fails to open, the pass returns without calling end().
  if (!out.begin(namesOf(row))) return;
  for (const auto& [file, entities] : groupByFile(items, declarationFile)) {
    if (stopRequested()) break;
    out.header(file);
    for (KdbEntity* e : entities) {
      if (stopRequested()) break;
      const std::string name = ada_reportDisplayName(e);
      std::string line;
      ada_reportDeclLocation(e, nullptr, &line);
      const int width = unusedColumnBlanks(unusedMaximum(row), name, line);
      addLines(html ? reporthtml_UnusedLine(e, name, line, width) : reporttext_UnusedLine(name, line, width));
      ada_reportProgress(0);
    }
  }
  out.end();
}


// Each call builds a new list from the database. The writer calls this once per unit for grouping
// and again per unit within each group.
RefList unneededOf(int row, KdbEntity* unit) {
  return row == kRowWithsNotNeeded ? report_listWithsNotNeededReferences(unit)
                                   : report_listUsesNotNeededReferences(unit);
}

void writeNotNeededPass(int row, const EntityList& items, bool html) {
  Output out{html};
  if (!out.begin(namesOf(row))) return;
  const int maximum = row == kRowWithsNotNeeded ? columnMaxima().unneededWith : columnMaxima().unneededUse;
  // The files where a unit's unneeded clauses appear. A unit with clauses in several files is
  // shown under each of them.
  const auto filesOf = [row](KdbEntity* unit) {
    EntityList files;
    for (KdbReference* ref : unneededOf(row, unit))
      if (KdbEntity* file = kdbReferenceFile(ref); file && std::find(files.begin(), files.end(), file) == files.end())
        files.push_back(file);
    return files;
  };
  for (const auto& [file, units] : groupByFile(items, filesOf)) {
    if (stopRequested()) break;
    out.header(file);
    for (KdbEntity* unit : units) {
      if (stopRequested()) break;
      const std::string unitName = ada_reportDisplayName(unit);
      addLines(html ? reporthtml_NotNeededUnit(unit, unitName) : reporttext_NotNeededUnit(unitName));
      for (KdbReference* ref : unneededOf(row, unit)) {
        // Under each file, only the clauses written in that file are listed.
        if (kdbReferenceFile(ref) != file) continue;
        KdbEntity* used = nullptr;
        const std::string name = ada_reportRefEntityLongName(ref, &used);
        const std::string line = ada_reportRefLineText(ref);
        // Withing a package that declares a task starts the task.
        const char* note = RefList(used, "declare", "task").count > 0 ? "(elaboration only)" : "";
        const int width = unusedColumnBlanks(maximum, name, line);
        addLines(html ? reporthtml_NotNeededLine(used, name, line, width, note)
                      : reporttext_NotNeededLine(name, line, width, note));
      }
      ada_reportProgress(0);
    }
  }
  out.end();
}

// A writer of a grouped report: the whole text, then the whole HTML.
template <int Row, void (*Pass)(int row, const EntityList& items, bool html)>
int writeInTwoPasses(const EntityList& items) {
  if (textOn()) Pass(Row, items, false);
  if (htmlOn()) Pass(Row, items, true);
  return 0;
}

}  // namespace

// Each row's writer is the two-pass template bound to that row and its pass function.
void installUnusedReports() {
  setReportOps(kRowUnusedObjects, collectUnusedObjects, writeInTwoPasses<kRowUnusedObjects, writeUnusedPass>);
  setReportOps(kRowUnusedTypes, collectUnusedTypes, writeInTwoPasses<kRowUnusedTypes, writeUnusedPass>);
  setReportOps(kRowUnusedUnits, collectUnusedUnits, writeInTwoPasses<kRowUnusedUnits, writeUnusedPass>);
  setReportOps(kRowWithsNotNeeded, collectWithsNotNeeded, writeInTwoPasses<kRowWithsNotNeeded, writeNotNeededPass>);
  setReportOps(kRowUsesNotNeeded, collectUsesNotNeeded, writeInTwoPasses<kRowUsesNotNeeded, writeNotNeededPass>);
}

}  // namespace adarep

// A with clause is judged by the target's withaccessby references.
adarep::RefList report_listWithsNotNeededReferences(KdbEntity* unit) {
  return adarep::unneededReferences(unit, adarep::unneededWithKinds(), "withaccessby");
}

// A use clause is judged by usepackageaccessby and usetypeaccessby references.
adarep::RefList report_listUsesNotNeededReferences(KdbEntity* unit) {
  return adarep::unneededReferences(unit, adarep::kUnneededUseKinds, "usepackageaccessby,usetypeaccessby");
}
