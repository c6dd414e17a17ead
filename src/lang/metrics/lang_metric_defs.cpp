/*
 * Turns each language's metric set-up, written as short lists of metric names, into calls on the
 * metric table. langDefineMetrics adds the language-only metrics and should run before the other
 * helpers use those names, because every other helper looks each name up through metric(), which
 * stops the program when the table lacks the name. langClass creates a metric class and stores
 * metrics on it. langProject, langByText, langByClass and langClassRule attach definitions, and
 * ruleOf picks the callback for the by-text and by-class ones. The shared lists at the end are
 * name lists for those helpers.
 */
#include "lang/metrics/lang_metric_defs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One entry of kLanguageMetrics. description2 is handed to kdb_mDefine as a second text and is
// null for most entries.
struct LanguageMetric {
  const char* name;
  const char* description;
  const char* description2;
};

// The metrics that languages add, with the texts that stand (the first
// language to define a name fixes them).
constexpr LanguageMetric kLanguageMetrics[] = {
    {"CountClassBase", "Number of immediate base classes. [aka IFANIN]", nullptr},
    {"CountClassDerived", "Number of immediate subclasses. [aka NOC (number of children)]", nullptr},
    {"CountDeclClassMethod", "Number of class methods.", nullptr},
    {"CountDeclClassVariable", "Number of class variables.", nullptr},
    {"CountDeclInstanceMethod", "Number of instance methods. [aka NIM]", nullptr},
    {"CountDeclInstanceVariable", "Number of instance variables. [aka NIV]", nullptr},
    {"CountDeclInstanceVariablePrivate", "Number of private instance variables.", nullptr},
    {"CountDeclInstanceVariableProtected", "Number of protected instance variables.", nullptr},
    {"CountDeclInstanceVariablePublic", "Number of public instance variables.", nullptr},
    {"CountDeclMethod", "Number of local methods.", nullptr},
    {"CountDeclMethodConst", "Number of local const methods.", nullptr},
    {"CountDeclMethodDefault", "Number of local default methods.", nullptr},
    {"CountDeclMethodFriend", "Number of local friend methods. [aka NFM]", nullptr},
    {"CountDeclMethodPrivate", "Number of local private methods. [aka NPM]", nullptr},
    {"CountDeclMethodProtected", "Number of local protected methods.", nullptr},
    {"CountDeclMethodPublic", "Number of local public methods. [aka NPRM]", nullptr},
    {"CountDeclMethodPublished", "Number of local published methods.", nullptr},
    {"CountDeclMethodStrictPrivate", "Number of local strict private methods.", nullptr},
    {"CountDeclMethodStrictPublished", "Number of local strict published methods.", nullptr},
    {"CountDeclProgunit", "Number of program units.", "Number of non-nested modules, block data units, and subprograms."},
    {"CountInput", "Number of inputs used. [aka FANIN]", "Number of calling subprograms plus global variables read."},
    {"CountOutput", "Number of outputs set. [aka FANOUT]", "Number of called subprograms plus global variables set."},
    {"MaxCyclomatic", "Maximum cyclomatic complexity of all nested functions or methods.", nullptr},
    {"MaxCyclomaticModified", "Maximum modified cyclomatic complexity of nested functions or methods.", nullptr},
    {"MaxCyclomaticStrict", "Maximum strict cyclomatic complexity of nested functions or methods.", nullptr},
    {"PercentLackOfCohesion", "Percent lack of cohesion for class data members. [aka LCOM, LOCM]", "100% minus the average cohesion for class data members."},
    {"SumCyclomatic", "Sum of cyclomatic complexity of all nested functions or methods. [aka WMC]", nullptr},
    {"SumCyclomaticModified", "Sum of modified cyclomatic complexity of all nested functions or methods.", nullptr},
    {"SumCyclomaticStrict", "Sum of strict cyclomatic complexity of all nested functions or methods.", nullptr},
    {"SumEssential", "Sum of essential complexity of all nested functions or methods.", nullptr},
};

// A name missing from the metric table is a mistake in a set-up's list: stop
// at start-up rather than drop a metric silently.
KdbMetric* metric(const char* name) {
  // Every helper except langDefineMetrics goes through this lookup, so a misspelt name ends
  // start-up with a message on stderr instead of returning null to kdb_m* calls.
  KdbMetric* m = kdbMetricLookupName(name);
  if (!m) {
    std::fprintf(stderr, "metric set-up: unknown metric %s\n", name);
    std::abort();
  }
  return m;
}

}  // namespace

void langDefineMetrics(LangNames names) {
  // A name is accepted if it is already in the table or has an entry in kLanguageMetrics; any
  // other name aborts. Passing kObjectLanguageMetrics here therefore relies on CountClassCoupled,
  // CountDeclMethodAll and MaxInheritanceTree already being defined, since they have no entry
  // below.
  for (const char* name : names) {
    // Indexed metrics (CountClassCoupled ...) exist already and keep their index.
    if (kdbMetricLookupName(name)) continue;
    const LanguageMetric* found = nullptr;
    // Exact, case-sensitive comparison; the entry names are distinct, so at most one matches.
    for (const LanguageMetric& m : kLanguageMetrics)
      if (std::strcmp(m.name, name) == 0) found = &m;
    if (!found) {
      std::fprintf(stderr, "metric set-up: no description for %s\n", name);
      std::abort();
    }
    // Always defined as an integer metric with index 0, carrying both description texts.
    kdb_mDefine(found->name, KDB_METRIC_INTEGER, 0, found->description, found->description2);
  }
}

KdbMetricClass* langClass(int language, const char* name, LangNames stored) {
  KdbMetricClass* c = kdb_mClassCreate(language, name);
  // The class exists before its stored metrics are added, so the metric lookups in langClassStore
  // can abort only after the class is created.
  langClassStore(c, stored);
  return c;
}

void langClassStore(KdbMetricClass* metricClass, LangNames stored) {
  // Stored metrics get no callback; langClassRule differs only by passing langComputed.
  for (const char* m : stored) kdb_mClassAddMetric(metric(m), metricClass, nullptr);
}

void langProject(int language, LangNames names) {
  // Project definitions get a null callback whatever the name, RatioCommentToCode included.
  for (const char* m : names) kdb_mAddProjectFunction(metric(m), language, nullptr);
}

namespace {
KdbEntityMetricFn ruleOf(const char* name) {
  // Case-sensitive test: only this exact spelling leaves the value to the metric table; every
  // other name is computed by langComputed.
  return std::strcmp(name, "RatioCommentToCode") == 0 ? nullptr : langComputed;
}
}  // namespace

void langByText(int language, const char* kindText, LangNames names) {
  // kindText is passed unchanged as the entity-kind filter of the new definition.
  for (const char* m : names) kdb_mAddFunction(metric(m), language, kindText, ruleOf(m));
}

void langByClass(KdbMetricClass* metricClass, LangNames names) {
  for (const char* m : names) kdb_mAddClassFunction(metric(m), metricClass, ruleOf(m));
}

void langClassRule(KdbMetricClass* metricClass, LangNames names) {
  // Same call as langClassStore but with langComputed, so the rule can add to the stored value (as
  // the comment-line and class-line rules do).
  for (const char* m : names) kdb_mClassAddMetric(metric(m), metricClass, langComputed);
}

// Mixes names from kLanguageMetrics with names the table must already hold; see langDefineMetrics.
const LangNames kObjectLanguageMetrics = {
    "CountClassBase", "CountClassCoupled", "CountClassDerived", "CountDeclClassMethod",
    "CountDeclClassVariable", "CountDeclInstanceMethod", "CountDeclInstanceVariable",
    "CountDeclMethod", "CountDeclMethodAll", "CountDeclMethodPrivate", "CountDeclMethodProtected",
    "CountDeclMethodPublic", "CountInput", "CountOutput", "MaxCyclomatic", "MaxCyclomaticModified",
    "MaxCyclomaticStrict", "MaxInheritanceTree", "PercentLackOfCohesion", "SumCyclomatic",
    "SumCyclomaticModified", "SumCyclomaticStrict", "SumEssential"};

// RatioCommentToCode here still gets a null callback, because langProject never consults ruleOf.
const LangNames kObjectProjectMetrics = {
    "CountDeclFile", "CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl",
    "CountLineCodeExe", "CountLineComment", "CountDeclClass", "CountSemicolon", "CountStmt",
    "CountStmtDecl", "CountStmtExe", "CountDeclFunction", "RatioCommentToCode"};

// Per-method stored values; the Avg, Max and Sum rules read Cyclomatic and its variants, Essential
// and the line counts from these.
const LangNames kObjectMethodsStored = {
    "CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl", "CountLineCodeExe",
    "CountLineComment", "CountPath", "CountSemicolon", "CountStmtDecl", "CountStmtExe",
    "Cyclomatic", "CyclomaticModified", "CyclomaticStrict", "Essential", "MaxNesting"};
