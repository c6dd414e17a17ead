// The writers of the 19 C reports: what each report lists and in which
// order. Each item's values are read once and handed to the text page
// writer, then to the HTML page writer, of the outputs that are on.
#include "cfront/reports/report_writers.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cfront/reports/report.h"
#include "cfront/reports/report_pages.h"
#include "cfront/reports/reporthtml.h"
#include "kdb/model/kdb_comment.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_c_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// A text read from the database or a report function, kept so that a page
// writer calling those functions again cannot change it; null stays null.
class Text {
 public:
  Text() = default;
  // Records whether a text was given at all, so c() can hand back null for a missing text and ""
  // for an empty one. The pointer from c() points into text_, so it stays valid as long as this
  // Text lives. That is why each writer keeps its Text values alive across both page-writer calls.
  explicit Text(const char* text) : set_(text != nullptr), text_(text ? text : "") {}
  const char* c() const { return set_ ? text_.c_str() : nullptr; }

 private:
  bool set_ = false;
  std::string text_;
};

// The page writers of the outputs that are on, for one report.
class Outputs {
 public:
  // reportTextPages and reportHtmlPages return null when the run did not start that output. A null
  // member therefore means that side is off, and every method here skips it.
  explicit Outputs(int report)
      : report_(report), text_(reportTextPages()), html_(reportHtmlPages()) {}

  // Opens the report on both sides; false when the text side cannot.
  bool begin() {
    // Both sides add to one counter, and it is reported once. When the text side fails, nothing is
    // added and the HTML side is not opened.
    int lines = 0;
    if (text_ && text_->begin(report_, &lines)) return false;
    // The HTML result is ignored, so only a text failure stops a report.
    if (html_) html_->begin(report_, &lines);
    report_AddLines(lines);
    return true;
  }

  // Calls fn with each page writer, text first, and counts their lines.
  template <class Fn>
  void each(Fn fn) {
    // Each lambda returns the page writer's line count, so one item's text and HTML lines reach
    // report_AddLines as a single sum.
    int lines = 0;
    if (text_) lines += fn(*text_);
    if (html_) lines += fn(*html_);
    report_AddLines(lines);
  }

  // Closes the report; 1 when the text side could not be written.
  int end(int flag = 0) {
    // The flag is passed to both sides, but only the text side's result decides failure; any
    // nonzero text result becomes 1.
    int failed = 0;
    if (text_) failed = text_->end(report_, flag);
    if (html_) html_->end(report_, flag);
    return failed ? 1 : 0;
  }

  int report() const { return report_; }

 private:
  int report_;
  ReportPages* text_;
  ReportPages* html_;
};

// The list positions used throughout are 1..lsSize, so k is 1-based.
KdbEntity* at(Ls* list, int k) { return static_cast<KdbEntity*>(lsGet(list, k)); }

// The common walk: begin, one item per entity while the run goes on, end.
template <class Item>
int walk(int report, Ls* list, Item item, bool forceProgress = false) {
  // A report whose text side cannot be opened returns 1 before any item is written.
  Outputs out(report);
  if (!out.begin()) return 1;
  const int n = lsSize(list);
  // Cancellation is checked before each item, but end is still called afterwards, so the outputs
  // are closed on cancel too.
  for (int k = 1; k <= n && !reportCancelled(); k++) {
    item(out, at(list, k));
    // Progress is reported as item k of n within the current step. For example, with 4 steps, 1
    // done and k=3 of n=10, stepFraction gives 0.25 + 0.25*0.3 = 0.325. With force 0, a message
    // goes out only every 1000 lines or when the fraction drops below the last one sent.
    report_Progress(forceProgress ? 1 : 0, k, n);
  }
  return out.end();
}

// References of the entity of the kinds (duplicates kept).
struct RefList {
  // Filled by kdbEntityReferences, which returns the count. A nonzero unique is passed through as
  // given.
  KdbReference** refs = nullptr;
  int count = 0;
  RefList(KdbEntity* entity, const char* kinds, const char* entityKinds = nullptr,
          int unique = 0) {
    count = kdbEntityReferences(entity, kinds, entityKinds, unique, &refs);
  }
  // Copying is deleted because a copy would free the same array twice in this destructor.
  ~RefList() { kdbListReferenceFree(refs); }
  RefList(const RefList&) = delete;
  RefList& operator=(const RefList&) = delete;
};

// Every value of a reference is read once into a Text before either page writer sees it. The
// referencing entity comes back through the out parameter of reportRefEntityName.
void xrefRows(Outputs& out, KdbEntity* entity, const char* kinds) {
  RefList list(entity, kinds);
  for (int i = 0; i < list.count; i++) {
    KdbReference* ref = list.refs[i];
    const Text kind(reportRefKindText(ref));
    const Text file(reportRefFileName(ref));
    const Text line(reportRefLine(ref));
    KdbEntity* other = nullptr;
    const Text name(reportRefEntityName(ref, &other));
    // The blank count is computed from the copied texts, so the text and HTML rows get the same
    // padding.
    const int pad = report_RefPad(kind.c(), file.c(), line.c());
    KdbEntity* fileEntity = kdbReferenceFile(ref);
    out.each([&](ReportPages& p) {
      return p.xrefRow(out.report(), kind.c(), file.c(), line.c(), other, name.c(), pad, fileEntity);
    });
  }
}

// A type text, none when empty.
Text typeText(KdbEntity* entity) {
  // An empty type string is turned into null, so the page writers treat it as "none" rather than
  // printing an empty type.
  const char* type = reportEntityTypeText(entity);
  return Text(type && *type ? type : nullptr);
}

// Reports 3 to 7: a head per entity, then its reference rows.
int crossReference(int report, Ls* list, const char* kinds, const char* hidden) {
  return walk(report, list, [&](Outputs& out, KdbEntity* e) {
    const Text name(reportEntityName(e));
    // Reports 3 to 5 are at or below REPORT_FUNCTION_XREF, so only they pass a kind, matching the
    // interface's head rules.
    const bool withKind = report <= REPORT_FUNCTION_XREF;
    const Text kind(withKind ? reportEntityKindText(e) : nullptr);
    // The include report passes no type; the others pass the non-empty type or null.
    const Text type = report == REPORT_INCLUDE_XREF ? Text() : typeText(e);
    out.each([&](ReportPages& p) { return p.xrefHead(report, e, name.c(), kind.c(), type.c()); });
    // The hidden kinds are used only when inactive references are hidden and the report has such a
    // list. The include report passes null, so it always uses its full kinds.
    xrefRows(out, e, reportHideInactive() && hidden ? hidden : kinds);
    if (report == REPORT_FUNCTION_XREF) {
      // The virtual callers of what the function overrides reach it too.
      RefList overridden(e, "overrides", nullptr, 1);
      // Each overridden function's virtual callers are written as ordinary rows under the same
      // head, after the function's own rows.
      for (int i = 0; i < overridden.count; i++)
        xrefRows(out, kdbReferenceEntity(overridden.refs[i]),
                 reportHideInactive() ? "virtual callby ~inactive" : "virtual callby");
    }
    // The end call comes after all rows, including the virtual-caller rows.
    out.each([&](ReportPages& p) { return p.xrefEnd(report); });
  });
}

// --- Metrics

KdbMetric* metric(const char* name) { return kdbMetricLookupName(name); }

// The metric is looked up by name on every call.
double value(KdbEntity* entity, const char* name) {
  return kdbEntityMetricValue(entity, metric(name));
}

// names and out share N through the array references, so a size mismatch does not compile. The
// cast truncates toward zero for the integer types, so 2.7 becomes 2.
template <class T, size_t N>
void values(KdbEntity* entity, const char* const (&names)[N], T (&out)[N]) {
  for (size_t i = 0; i < N; i++) out[i] = static_cast<T>(value(entity, names[i]));
}

// --- The writers

int annotatedSource(Ls*) {
  // Only HTML has annotated source, so with HTML off this step writes nothing and succeeds.
  if (!reportHtmlOn()) return 0;
  // The passed list is ignored. The file list comes from the File Contents selection and is
  // destroyed here after use.
  Ls* files = report_Select(REPORT_FILE_CONTENTS);
  const int n = lsSize(files);
  int written = 0;
  for (int k = 1; k <= n && !reportCancelled(); k++) {
    KdbEntity* file = at(files, k);
    const Text path(kdbEntityLongname(file));
    // The message for each file is sent before it is written, with the count of files already
    // written. The first of 4 files therefore reports 0 of 4.
    report_ItemProgress(path.c(), written, n);
    report_AddLines(reporthtmlAnnotatedSource(file, path.c()));
    written++;
  }
  // The closing call with no name reports n of n even if the walk was cancelled early; the step
  // still returns 0.
  report_ItemProgress(nullptr, n, n);
  lsDestroy(files);
  return 0;
}

int dataDictionary(Ls* list) {
  return walk(REPORT_DATA_DICTIONARY, list, [](Outputs& out, KdbEntity* e) {
    const Text name(reportEntityName(e));
    const Text kind(reportEntityKindText(e));
    const char* lineText = nullptr;
    // reportEntityLocation returns the file text and sets the line text through its out parameter.
    // Both are copied before the page writers run.
    const Text file(reportEntityLocation(e, &lineText));
    const Text line(lineText);
    const Text comment(kdbComment(e, reportCommentStyle(), 0, nullptr));
    out.each([&](ReportPages& p) {
      return p.dictionaryEntry(e, name.c(), kind.c(), file.c(), line.c(), comment.c());
    });
  });
}

// One section of a file's contents: each referenced entity once, sorted by
// display name without regard to case, then by id; nothing when empty.
void contentsSection(Outputs& out, KdbReference** refs, const char* title, const char* refKinds,
                     const char* entityKinds) {
  KdbReference** kept = nullptr;
  int count = 0;
  // The filter keeps one reference per entity, because unique is 1.
  kdbListReferenceFilter(refs, kdbKindListParse(refKinds), kdbKindListParse(entityKinds), 1, &kept,
                         &count);
  std::vector<std::pair<std::string, KdbEntity*>> items;
  for (int i = 0; i < count; i++) {
    KdbEntity* e = kdbReferenceEntity(kept[i]);
    items.emplace_back(reportEntityName(e), e);
  }
  // Only the entities and their copied names are needed after this point, so the filtered array is
  // freed before sorting.
  kdbListReferenceFree(kept);
  if (items.empty()) return;
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    // Names that differ only in case compare equal, so "abc" and "ABC" are ordered by entity id,
    // lower first, which gives a fixed order.
    const int order = strICmp(a.first.c_str(), b.first.c_str());
    return order != 0 ? order < 0 : kdbEntityId(a.second) < kdbEntityId(b.second);
  });
  // The section head is written only after the empty case has returned, so empty sections produce
  // no output at all.
  out.each([&](ReportPages& p) { return p.contentsSection(title); });
  for (const auto& item : items)
    out.each([&](ReportPages& p) { return p.contentsItem(item.second, item.first.c_str()); });
  out.each([](ReportPages& p) { return p.contentsSectionEnd(); });
}

int fileContents(Ls* list) {
  return walk(REPORT_FILE_CONTENTS, list, [](Outputs& out, KdbEntity* file) {
    const Text name(reportEntityName(file));
    out.each([&](ReportPages& p) { return p.contentsFile(file, name.c()); });
    KdbReference** own = nullptr;
    KdbReference** located = nullptr;
    int count = 0;
    // own holds the file's own references and feeds the class, type and variable sections.
    // located, filled next, feeds the function sections.
    kdbListReference(file, &own, &count);
    kdbListFileReference(file, &located, &count);
    contentsSection(out, own, "Classes", "c define", "c class ~unnamed");
    contentsSection(out, own, "Types", "c define", "c type ~class ~unnamed");
    // Code files split statics from globals, with "c define" references only. Other files list
    // variables and functions from both declarations and definitions.
    if (kdbIsKind(kdbEntityKind(file), "c code file")) {
      contentsSection(out, own, "Local Variables", "c define", "c static object");
      contentsSection(out, own, "Global Variables", "c define", "c global object ~static");
      contentsSection(out, located, "Local Functions", "c define", "c static function");
      contentsSection(out, located, "Global Functions", "c define", "c function ~static");
    } else {
      contentsSection(out, own, "Variables", "c declare,c define", "c global object ~static");
      contentsSection(out, located, "Functions", "c declare,c define", "c function ~static");
    }
    // Both arrays are freed only after every section has filtered them.
    kdbListReferenceFree(own);
    kdbListReferenceFree(located);
  });
}

int objectXref(Ls* list) {
  // The second list is used when inactive references are hidden; it adds ~inactive to the call and
  // use kinds only.
  return crossReference(REPORT_OBJECT_XREF, list, "declarein,definein,callby,useby,setby,modifyby",
                        "declarein,definein,callby ~inactive,useby ~inactive,setby,modifyby");
}

int typeXref(Ls* list) {
  return crossReference(REPORT_TYPE_XREF, list, "declarein,definein,useby,typedby",
                        "declarein,definein,useby ~inactive,typedby");
}

int functionXref(Ls* list) {
  return crossReference(REPORT_FUNCTION_XREF, list, "callby,declarein,definein,useby",
                        "callby ~inactive,declarein,definein,useby ~inactive");
}

int macroXref(Ls* list) {
  return crossReference(REPORT_MACRO_XREF, list, "declarein,definein,useby",
                        "declarein,definein,useby ~inactive");
}

int includeXref(Ls* list) {
  // No hidden list is given, so includeby is used whether or not inactive references are hidden.
  return crossReference(REPORT_INCLUDE_XREF, list, "includeby", nullptr);
}

int invocationTree(Ls* list) {
  // walk is not used here because each function needs its own end(1) call between items.
  Outputs out(REPORT_INVOCATION_TREE);
  if (!out.begin()) return 1;
  const char* callKinds = reportHideInactive() ? "call ~inactive,use ~inactive" : "call,use";
  const char* calleeKinds = reportHideUnresolved() ? "function ~unresolved ~unknown" : "function";
  const int n = lsSize(list);
  for (int k = 1; k <= n && !reportCancelled(); k++) {
    KdbEntity* function = at(list, k);
    // Callee and the kind of the call.
    std::vector<std::pair<KdbEntity*, int>> calls;
    // unique 1 keeps one reference per callee. calleeKinds drops unresolved and unknown functions
    // when that option is on.
    RefList direct(function, callKinds, calleeKinds, 1);
    for (int i = 0; i < direct.count; i++)
      calls.emplace_back(kdbReferenceEntity(direct.refs[i]), kdbReferenceKind(direct.refs[i]));
    // A virtual call may reach every function that overrides the called one.
    RefList virtualCalls(function, "call virtual", calleeKinds, 1);
    for (int i = 0; i < virtualCalls.count; i++) {
      // Each overrider of a virtually called function is listed with the virtual call's kind, so
      // its line gets the "Virtual" note.
      RefList overriders(kdbReferenceEntity(virtualCalls.refs[i]), "overriddenby");
      for (int o = 0; o < overriders.count; o++)
        calls.emplace_back(kdbReferenceEntity(overriders.refs[o]),
                           kdbReferenceKind(virtualCalls.refs[i]));
    }
    // A function without calls is written only when empty invocations are requested.
    if (!calls.empty() || reportEmptyInvocations()) {
      const Text name(reportEntityName(function));
      out.each([&](ReportPages& p) { return p.invocationLine(0, function, name.c(), nullptr); });
      for (const auto& [callee, kind] : calls) {
        const Text callee_name(reportEntityName(callee));
        // A virtual call takes precedence over an inactive one when choosing the note.
        const char* note = cRefKindIsVirtualCall(kind) ? "Virtual"
                           : cRefKindIsInactive(kind)  ? "Inactive"
                                                       : nullptr;
        // The callee is copied into the lambda rather than captured by reference.
        out.each(
            [&, callee = callee](ReportPages& p) { return p.invocationLine(1, callee, callee_name.c(), note); });
      }
    }
    // end(1) after each function and end(0) after the loop follow the interface rule; only the
    // final call closes the output.
    out.end(1);
    report_Progress(0, k, n);
  }
  return out.end(0);
}

int functionComplexity(Ls* list) {
  return walk(REPORT_FUNCTION_COMPLEXITY, list, [](Outputs& out, KdbEntity* e) {
    static const char* const names[] = {"Cyclomatic", "CyclomaticModified", "CyclomaticStrict",
                                        "Essential",  "MaxNesting",         "CountPath"};
    // All six complexity values are stored as int, so any fractional part is dropped.
    int v[6];
    values(e, names, v);
    const Text name(reportEntityName(e));
    out.each([&](ReportPages& p) { return p.complexityRow(e, name.c(), v); });
  });
}

int functionMetrics(Ls* list) {
  return walk(REPORT_FUNCTION_METRICS, list, [](Outputs& out, KdbEntity* e) {
    static const char* const names[] = {"CountLine",         "CountLineComment", "CountLineBlank",
                                        "CountLineCode",     "CountLineInactive", "CountLineCodeExe",
                                        "CountLineCodeDecl", "CountStmtExe",     "CountStmtDecl"};
    long v[9];
    values(e, names, v);
    // The ratio is read separately so it keeps its fraction, unlike the truncated counts.
    const double ratio = value(e, "RatioCommentToCode");
    const Text name(reportEntityName(e));
    out.each([&](ReportPages& p) { return p.functionMetricsRow(e, name.c(), v, ratio); });
  });
}

int fileMetrics(Ls* list) {
  return walk(REPORT_FILE_METRICS, list, [](Outputs& out, KdbEntity* e) {
    static const char* const names[] = {
        "CountLine",         "CountLineComment",  "CountLineBlank",   "CountLinePreprocessor",
        "CountLineCode",     "CountLineInactive", "CountLineCodeExe", "CountLineCodeDecl",
        "CountStmtExe",      "CountStmtDecl"};
    long v[10];
    values(e, names, v);
    const double ratio = value(e, "RatioCommentToCode");
    // CountDeclFunction is read apart from the array because the page writer takes it after the
    // ratio.
    const long functions = static_cast<long>(value(e, "CountDeclFunction"));
    const Text name(reportEntityName(e));
    out.each([&](ReportPages& p) { return p.fileMetricsRow(e, name.c(), v, ratio, functions); });
  });
}

int fileAverageMetrics(Ls* list) {
  return walk(REPORT_FILE_AVERAGE_METRICS, list, [](Outputs& out, KdbEntity* e) {
    static const char* const names[] = {"AvgCyclomatic", "AvgCyclomaticModified",
                                        "AvgCyclomaticStrict", "AvgEssential", "AvgLine",
                                        "AvgLineBlank", "AvgLineCode", "AvgLineComment"};
    // The averages are stored as int, so an AvgLine of 12.8 is passed as 12.
    int v[8];
    values(e, names, v);
    const Text name(reportEntityName(e));
    out.each([&](ReportPages& p) { return p.fileAverageRow(e, name.c(), v); });
  });
}

int classMetrics(Ls* list) {
  return walk(REPORT_CLASS_METRICS, list, [](Outputs& out, KdbEntity* e) {
    static const char* const names[] = {"CountLine", "CountLineBlank", "CountLineCode",
                                        "CountLineComment", "AvgLine", "AvgLineComment",
                                        "AvgCyclomatic", "MaxCyclomatic"};
    long v[8];
    values(e, names, v);
    const double ratio = value(e, "RatioCommentToCode");
    const Text name(reportEntityName(e));
    out.each([&](ReportPages& p) { return p.classMetricsRow(e, name.c(), v, ratio); });
  });
}

// The last argument forces a progress message after every class.
int classOOMetrics(Ls* list) {
  return walk(
      REPORT_CLASS_OO_METRICS, list,
      [](Outputs& out, KdbEntity* e) {
        static const char* const names[] = {
            "PercentLackOfCohesion", "MaxInheritanceTree",      "CountClassBase",
            "CountClassCoupled",     "CountClassDerived",       "CountDeclMethodAll",
            "CountDeclInstanceMethod", "CountDeclInstanceVariable", "CountDeclMethod"};
        long v[9];
        values(e, names, v);
        const Text name(reportEntityName(e));
        out.each([&](ReportPages& p) { return p.classOORow(e, name.c(), v); });
      },
      true);
}

// The list is ignored; every value here is read from the database as a whole.
int projectMetrics(Ls*) {
  static const char* const names[] = {"CountDeclClass",    "CountDeclFile", "CountDeclFunction",
                                      "CountLine",         "CountLineBlank", "CountLineCode",
                                      "CountLineComment",  "CountLineInactive", "CountStmtExe",
                                      "CountStmtDecl"};
  Outputs out(REPORT_PROJECT_METRICS);
  if (!out.begin()) return 1;
  long v[10];
  for (int i = 0; i < 10; i++) v[i] = static_cast<long>(kdbDbMetricValue(metric(names[i])));
  const double ratio = kdbDbMetricValue(metric("RatioCommentToCode"));
  out.each([&](ReportPages& p) { return p.projectMetrics(v, ratio); });
  // With a single item, progress reports 1 of 1, the end of the step.
  report_Progress(0, 1, 1);
  return out.end();
}

// Reports 16 to 18: the entities grouped under the file that declares them,
// files in byte order of their long names.
int unused(int report, Ls* list) {
  Outputs out(report);
  if (!out.begin()) return 1;
  std::vector<std::pair<std::string, KdbEntity*>> files;
  std::map<KdbEntity*, std::vector<KdbEntity*>> byFile;
  int n = 0;
  // Entities without a declaring file are skipped and not counted in n, so progress covers only
  // the entities that are listed.
  for (int k = 1; k <= lsSize(list); k++) {
    KdbEntity* e = at(list, k);
    KdbEntity* file = kdbEntityDeclFile(e);
    if (!file) continue;
    auto& members = byFile[file];
    // The long name is recorded when a file is first met, so each file appears once in files; a
    // null long name sorts as "".
    if (members.empty()) {
      const char* longName = kdbEntityLongname(file);
      files.emplace_back(longName ? longName : "", file);
    }
    members.push_back(e);
    n++;
  }
  // std::string's less-than compares bytes, so uppercase sorts before lowercase. The stable sort
  // keeps files with equal names in the order they were first met.
  std::stable_sort(files.begin(), files.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // k runs across all files. With 3 files of 2 entities each, the sixth entity reports 6 of 6.
  int k = 0;
  for (const auto& [longName, file] : files) {
    if (reportCancelled()) break;
    const Text fileName(reportEntityName(file));
    // (A structured binding is copied into the lambda: clang before 16
    // cannot capture one, and the fuzz build uses clang.)
    out.each([&, file = file](ReportPages& p) { return p.unusedFile(report, file, fileName.c()); });
    // The entities keep their list order within each file.
    for (KdbEntity* e : byFile[file]) {
      // A cancel inside a file stops its rows, but unusedFileEnd is still written for that file
      // before the outer check ends the walk.
      if (reportCancelled()) break;
      const Text name(reportEntityName(e));
      const char* lineText = nullptr;
      reportEntityLocation(e, &lineText);
      const Text line(lineText);
      const int pad = report_UnusedPad(report, name.c(), line.c());
      out.each([&](ReportPages& p) { return p.unusedRow(report, e, name.c(), line.c(), pad); });
      report_Progress(0, ++k, n);
    }
    out.each([&](ReportPages& p) { return p.unusedFileEnd(report); });
  }
  return out.end();
}

int unusedFunctions(Ls* list) { return unused(REPORT_UNUSED_FUNCTIONS, list); }
int unusedObjects(Ls* list) { return unused(REPORT_UNUSED_OBJECTS, list); }
int unusedTypes(Ls* list) { return unused(REPORT_UNUSED_TYPES, list); }

// The position in this array is the report index. Index 0 is annotatedSource, which writes HTML
// only; the rest follow the interface's numbering 1 to 18.
const ReportWriter kWriters[REPORT_COUNT] = {
    annotatedSource, dataDictionary,  fileContents,      objectXref,         typeXref,
    functionXref,    macroXref,       includeXref,       invocationTree,     functionComplexity,
    functionMetrics, fileMetrics,     fileAverageMetrics, classMetrics,      classOOMetrics,
    projectMetrics,  unusedFunctions, unusedObjects,     unusedTypes,
};

}  // namespace

// An index outside 0..REPORT_COUNT-1 gives null instead of reading past the table.
ReportWriter report_Writer(int index) {
  return index >= 0 && index < REPORT_COUNT ? kWriters[index] : nullptr;
}
