// The computed metrics: values derived from stored metrics and references.
//
// Every definition a set-up adds by kind text or by class (other than the
// built-in comment-to-code ratio) computes its value here. langComputed picks
// the rule by metric name and by the entity's language and kind; each rule
// walks the references it needs. Walks over inheritance keep visited sets, so
// cyclic hierarchies (possible in damaged or partial analyses) end.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "kdb/model/kdb_comment.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/metrics/lang_metric_defs.h"
#include "lang/metrics/lang_metrics.h"

namespace {

using Entities = std::vector<KdbEntity*>;

// Case-insensitive, and false for a null metric, so every rule that tests names quietly ignores a
// missing metric.
bool named(const KdbMetric* metric, const char* name) {
  return metric && strcasecmp(metric->name, name) == 0;
}

// A null entity is never of any kind; the coupling rule relies on this when an entity has no
// parent or no type.
bool isKind(KdbEntity* entity, const char* text) {
  return entity && kdbIsKind(kdb_eKind(entity), text) != 0;
}

// trunc(value) of a metric by name, with the same file set.
long value(KdbEntity* entity, const char* metric, const char* fileSet) {
  // Looks the metric up by name on each call and truncates toward zero, so 3.7 becomes 3; the
  // averages below are built from these truncated values.
  return static_cast<long>(kdb_mEntityValue(entity, kdbMetricLookupName(metric), fileSet));
}

// The referenced entities of an entity's references (unique unless asked).
Entities targets(KdbEntity* entity, const char* refs, const char* ents, bool unique = true) {
  Entities out;
  // With unique set, an entity referenced several times appears once.
  for (const KdbReference& r : kdb_eReferences(entity, refs, ents, unique)) out.push_back(r.entity);
  return out;
}

// The referenced entities of the references located in a file, each once.
Entities fileTargets(KdbEntity* file, const char* refs, const char* ents) {
  KdbReference** list = nullptr;
  // Takes all references located in the file; the two -1 arguments are passed as given.
  const int count = kdb_eEntityRefsFile(file, &list, -1, -1);
  Entities out;
  for (int i = 0; i < count; ++i) {
    KdbEntity* e = list[i]->entity;
    // Filters by reference kind and entity kind here, and keeps first occurrences only through a
    // linear search, so the cost grows with the square of the matches.
    if (e && kdbIsKind(list[i]->kind, refs) && isKind(e, ents) &&
        std::find(out.begin(), out.end(), e) == out.end())
      out.push_back(e);
  }
  // The list from kdb_eEntityRefsFile is freed here, after the entity pointers were copied out.
  kdb_eReferenceListFree(list);
  return out;
}

// --- R1 average, R2 maximum, R3 sum over the nested functions

struct Base {
  const char* derived;
  const char* base;
};
// Maps each derived metric name to the stored per-function metric it is built from.
constexpr Base kAverages[] = {
    {"AvgCyclomatic", "Cyclomatic"},         {"AvgCyclomaticModified", "CyclomaticModified"},
    {"AvgCyclomaticStrict", "CyclomaticStrict"}, {"AvgEssential", "Essential"},
    {"AvgLine", "CountLine"},                {"AvgLineBlank", "CountLineBlank"},
    {"AvgLineCode", "CountLineCode"},        {"AvgLineComment", "CountLineComment"},
};
constexpr Base kMaxima[] = {
    {"MaxCyclomatic", "Cyclomatic"},
    {"MaxCyclomaticModified", "CyclomaticModified"},
    {"MaxCyclomaticStrict", "CyclomaticStrict"},
};
constexpr Base kSums[] = {
    {"SumCyclomatic", "Cyclomatic"},
    {"SumCyclomaticModified", "CyclomaticModified"},
    {"SumCyclomaticStrict", "CyclomaticStrict"},
    {"SumEssential", "Essential"},
};

template <size_t N>
const char* baseOf(const Base (&table)[N], const KdbMetric* metric) {
  for (const Base& b : table)
    if (named(metric, b.derived)) return b.base;
  return nullptr;
}

bool isLineAverage(const char* base) {
  // Compares only the first 9 characters, so CountLine, CountLineBlank, CountLineCode and
  // CountLineComment all count as line averages.
  return std::strncmp(base, "CountLine", 9) == 0;
}

// The C/C++ functions of a file or the member functions of a class.
Entities cFunctions(KdbEntity* e) {
  // A file takes the C functions defined by references located in it; a class, struct or union
  // takes its member functions; any other entity has no children.
  if (isKind(e, "c file")) return fileTargets(e, "c define", "c function");
  if (isKind(e, "c class,c struct,c union")) return targets(e, "c define", "c member function");
  return {};
}

// Chooses the children for the entity's language, then averages their truncated base values.
// Several combinations return 0 without looking at children: Pascal and Jovial have no Essential
// average, Fortran only line averages, PL/M neither Essential nor CyclomaticStrict, and Ada only
// files.
double average(KdbEntity* e, KdbMetric* metric, const char* fileSet) {
  const char* base = baseOf(kAverages, metric);
  if (!base) return 0;
  const bool lines = isLineAverage(base);
  const bool essential = std::strcmp(base, "Essential") == 0;
  Entities children;
  bool skipZero = false;
  switch (kdb_eLanguage(e)) {
    case KDB_LANG_C: children = cFunctions(e); break;
    case KDB_LANG_CS: children = targets(e, "c# define", "c# method ~abstract"); break;
    case KDB_LANG_JAVA: children = targets(e, "java define", "java member method"); break;
    case KDB_LANG_PASCAL:
      if (essential) return 0;
      children = targets(e, "pascal define", "pascal compunit,pascal function,pascal procedure");
      break;
    case KDB_LANG_JOVIAL:
      if (essential) return 0;
      children = targets(e, "jovial define", "jovial compool,jovial subroutine");
      break;
    case KDB_LANG_FORTRAN:
      if (!lines) return 0;
      children = targets(e, "fortran define",
                         "fortran block data,fortran function,fortran main program,"
                         "fortran module,fortran subroutine");
      break;
    case KDB_LANG_PLM: {
      if (essential || std::strcmp(base, "CyclomaticStrict") == 0) return 0;
      KdbEntity* unit = e;
      // When the entity declares a PL/M module, the first such module's procedures are used
      // instead of the entity's own.
      Entities modules = targets(e, "plm declare", "plm module");
      if (!modules.empty()) unit = modules.front();
      children = targets(unit, "plm declare ~external", "plm procedure");
      break;
    }
    case KDB_LANG_ADA:
      if (!isKind(e, "ada file")) return 0;
      // Line averages leave out packages and protected units; the other averages include them.
      children = fileTargets(e, "ada declare body",
                             lines ? "ada function,ada procedure,ada task,ada entry body"
                                   : "ada function,ada procedure,ada package,ada task,"
                                     "ada protected, ada entry body");
      // Only Ada skips children whose value is 0: values 4, 0, 2 average to (4+2)/2 = 3 for Ada
      // but 6/3 = 2 elsewhere.
      skipZero = true;
      break;
    default: return 0;
  }
  long sum = 0, count = 0;
  for (KdbEntity* child : children) {
    const long v = value(child, base, fileSet);
    if (skipZero && v == 0) continue;
    sum += v;
    ++count;
  }
  // No counted children gives 0 instead of a division by zero.
  return count ? static_cast<double>(sum) / static_cast<double>(count) : 0.0;
}

// The children of the maximum and sum rules.
Entities nestedFunctions(KdbEntity* e, bool sum) {
  // The sum flag changes only the Pascal class case: sums use member methods, maxima all methods.
  // Languages other than C, C#, Java and Pascal have no children, so their maxima and sums are 0.
  switch (kdb_eLanguage(e)) {
    case KDB_LANG_C: return cFunctions(e);
    case KDB_LANG_CS:
      if (isKind(e, "c# file")) return fileTargets(e, "c# define", "c# method");
      if (isKind(e, "c# type")) return targets(e, "c# define", "c# method");
      return {};
    case KDB_LANG_JAVA:
      if (isKind(e, "java file")) return fileTargets(e, "java define", "java method");
      if (isKind(e, "java type")) return targets(e, "java define", "java member method");
      return {};
    case KDB_LANG_PASCAL:
      if (isKind(e, "pascal file"))
        return fileTargets(e, "pascal define", "pascal routine, pascal method, pascal program");
      if (isKind(e, "pascal class, pascal interface"))
        return targets(e, "pascal define", sum ? "pascal member method" : "pascal method");
      return {};
    default: return {};
  }
}

double maximum(KdbEntity* e, KdbMetric* metric, const char* fileSet) {
  const char* base = baseOf(kMaxima, metric);
  if (!base) return 0;
  long best = 0;
  // Starts from 0, so an entity with no nested functions gets 0.
  for (KdbEntity* child : nestedFunctions(e, false)) best = std::max(best, value(child, base, fileSet));
  return static_cast<double>(best);
}

double sum(KdbEntity* e, KdbMetric* metric, const char* fileSet) {
  const char* base = baseOf(kSums, metric);
  if (!base) return 0;
  long total = 0;
  for (KdbEntity* child : nestedFunctions(e, true)) total += value(child, base, fileSet);
  return static_cast<double>(total);
}

// --- R4 reference counts

struct Count {
  int language;
  const char* metric;
  const char* refs;
  const char* ents;  // null: any entity
};

// Looked up by language and case-insensitive metric name; the first match wins. The value is the
// number of distinct entities reached through refs, filtered by ents.
constexpr Count kCounts[] = {
    {KDB_LANG_C, "CountClassBase", "c base", nullptr},
    {KDB_LANG_C, "CountClassDerived", "c derive", nullptr},
    {KDB_LANG_C, "CountDeclClassMethod", "c declare,c define", "c member function static"},
    {KDB_LANG_C, "CountDeclClassVariable", "c declare,c define", "c member object static"},
    {KDB_LANG_C, "CountDeclInstanceMethod", "c declare,c define", "c member function ~static"},
    {KDB_LANG_C, "CountDeclInstanceVariable", "c declare,c define", "c member object ~static"},
    {KDB_LANG_C, "CountDeclInstanceVariablePrivate", "c declare,c define",
     "c private member object ~static"},
    {KDB_LANG_C, "CountDeclInstanceVariableProtected", "c declare,c define",
     "c protected member object ~static"},
    {KDB_LANG_C, "CountDeclInstanceVariablePublic", "c declare,c define",
     "c public member object ~static"},
    {KDB_LANG_C, "CountDeclMethod", "c declare,c define", "c member function ~implicit"},
    {KDB_LANG_C, "CountDeclMethodConst", "c declare,c define", "c member function const ~implicit"},
    {KDB_LANG_C, "CountDeclMethodPrivate", "c declare,c define",
     "c member private function ~implicit"},
    {KDB_LANG_C, "CountDeclMethodProtected", "c declare,c define",
     "c member protected function ~implicit"},
    {KDB_LANG_C, "CountDeclMethodPublic", "c declare,c define",
     "c member public function ~implicit"},
    {KDB_LANG_C, "CountInput", "c use ~ptr ~inactive,c callby ~inactive",
     "c global object,c member object,c parameter,c function"},
    {KDB_LANG_C, "CountOutput", "c set,c modify,c call ~inactive",
     "c global object,c member object,c parameter,c function"},

    {KDB_LANG_CS, "CountClassBase", "c# base,c# implement", nullptr},
    {KDB_LANG_CS, "CountClassDerived", "c# derive, c# implementby", nullptr},
    {KDB_LANG_CS, "CountDeclClassMethod", "c# define", "c# method static"},
    {KDB_LANG_CS, "CountDeclClassVariable", "c# define", "c# static field"},
    {KDB_LANG_CS, "CountDeclInstanceMethod", "c# define", "c# method ~static"},
    {KDB_LANG_CS, "CountDeclInstanceVariable", "c# define", "c# field ~static"},
    {KDB_LANG_CS, "CountDeclMethod", "c# define", "c# method"},
    {KDB_LANG_CS, "CountDeclMethodPrivate", "c# define", "c# private method"},
    {KDB_LANG_CS, "CountDeclMethodProtected", "c# define", "c# protected method"},
    {KDB_LANG_CS, "CountDeclMethodPublic", "c# define", "c# public method"},
    {KDB_LANG_CS, "CountInput", "c# use,c# callby",
     "c# variable,c# parameter,c# method, c# field, c# const"},
    {KDB_LANG_CS, "CountOutput", "c# set ~init,c# modify,c# call", "c# field,c# method"},

    {KDB_LANG_JAVA, "CountClassBase", "java extend,java implement", nullptr},
    {KDB_LANG_JAVA, "CountClassDerived", "java extendby, java implementby", nullptr},
    {KDB_LANG_JAVA, "CountDeclClassMethod", "java define", "java member method static"},
    {KDB_LANG_JAVA, "CountDeclClassVariable", "java define", "java member variable static"},
    {KDB_LANG_JAVA, "CountDeclInstanceMethod", "java define", "java member method ~static"},
    {KDB_LANG_JAVA, "CountDeclInstanceVariable", "java define", "java member variable ~static"},
    {KDB_LANG_JAVA, "CountDeclMethod", "java define", "java member method"},
    {KDB_LANG_JAVA, "CountDeclMethodDefault", "java define", "java member default method"},
    {KDB_LANG_JAVA, "CountDeclMethodPrivate", "java define", "java member private method"},
    {KDB_LANG_JAVA, "CountDeclMethodProtected", "java define", "java member protected method"},
    {KDB_LANG_JAVA, "CountDeclMethodPublic", "java define", "java member public method"},
    {KDB_LANG_JAVA, "CountInput", "java use,java callby",
     "java member variable,java parameter,java method"},
    {KDB_LANG_JAVA, "CountOutput", "java set ~init,java modify,java call",
     "java member variable,java method"},

    {KDB_LANG_PASCAL, "CountClassBase", "pascal derivefrom,pascal implement", nullptr},
    {KDB_LANG_PASCAL, "CountClassDerived", "pascal extendby, pascal implementby", nullptr},
    {KDB_LANG_PASCAL, "CountDeclClassMethod", "pascal define", "pascal method classmethod"},
    {KDB_LANG_PASCAL, "CountDeclClassVariable", "pascal define", "pascal field classvar"},
    {KDB_LANG_PASCAL, "CountDeclInstanceMethod", "pascal define", "pascal method ~static"},
    {KDB_LANG_PASCAL, "CountDeclInstanceVariable", "pascal define",
     "pascal field ~static, pascal property ~static"},
    {KDB_LANG_PASCAL, "CountDeclMethod", "pascal define", "pascal method"},
    {KDB_LANG_PASCAL, "CountDeclMethodPrivate", "pascal define", "pascal private method"},
    {KDB_LANG_PASCAL, "CountDeclMethodProtected", "pascal define", "pascal protected method"},
    {KDB_LANG_PASCAL, "CountDeclMethodPublic", "pascal define", "pascal public method"},
    {KDB_LANG_PASCAL, "CountDeclMethodPublished", "pascal define", "pascal published method"},
    {KDB_LANG_PASCAL, "CountDeclMethodStrictPrivate", "pascal define",
     "pascal strict private method"},
    {KDB_LANG_PASCAL, "CountDeclMethodStrictPublished", "pascal define",
     "pascal strict protected method"},

    {KDB_LANG_FORTRAN, "CountDeclProgunit", "fortran define",
     "fortran block data,fortran function,fortran main program,fortran module,"
     "fortran subroutine"},
};

const Count* countRule(int language, const KdbMetric* metric) {
  for (const Count& c : kCounts)
    if (c.language == language && named(metric, c.metric)) return &c;
  return nullptr;
}

// --- R5 statement counts

double statements(KdbEntity* e, KdbMetric* metric, const char* fileSet) {
  // Both counts are read and truncated before the language switch, even for the branches that do
  // not use them.
  const long decl = value(e, "CountStmtDecl", fileSet);
  const long exe = value(e, "CountStmtExe", fileSet);
  switch (kdb_eLanguage(e)) {
    case KDB_LANG_C:
      // C serves only CountStmt and adds empty statements: 3 declarations, 1 empty and 5
      // executable give 9.
      if (!named(metric, "CountStmt")) return 0;
      return static_cast<double>(decl + value(e, "CountStmtEmpty", fileSet) + exe);
    case KDB_LANG_FORTRAN:
    case KDB_LANG_JOVIAL:
    case KDB_LANG_PASCAL: return static_cast<double>(decl + exe);
    case KDB_LANG_CS:
    case KDB_LANG_JAVA:
    case KDB_LANG_PLM:
      // These languages add the untruncated stored values, so fractional parts are kept.
      return kdb_mEntityValue(e, kdbMetricLookupName("CountStmtDecl"), fileSet) +
             kdb_mEntityValue(e, kdbMetricLookupName("CountStmtExe"), fileSet);
    // For Ada both CountStmt and CountSemicolon arrive here and get the same value.
    case KDB_LANG_ADA: return static_cast<double>(decl + exe);
    default: return 0;
  }
}

// --- R6 class lines (C/C++)

constexpr const char* kClassLineMetrics[] = {
    "CountLine", "CountLineBlank", "CountLineCode", "CountLineCodeDecl", "CountLineCodeExe",
    "CountLineComment", "CountLineInactive", "CountLinePreprocessor", "CountStmtDecl",
    "CountStmtEmpty", "CountStmtExe"};

bool isClassLineMetric(const KdbMetric* metric) {
  for (const char* name : kClassLineMetrics)
    if (named(metric, name)) return true;
  return false;
}

// Nested classes sum their members in turn; the depth bound stops a class
// that (in a damaged database) contains itself.
int classLineDepth = 0;

// Adds each member's value of the same metric; a nested class member comes back here through
// kdb_mEntityValue, and the depth counter stops the recursion past 64 levels by returning 0.
double classLines(KdbEntity* e, KdbMetric* metric, const char* fileSet) {
  if (!isClassLineMetric(metric) || classLineDepth > 64) return 0;
  ++classLineDepth;
  long total = 0;
  for (KdbEntity* member : targets(e, "c define", "c member"))
    total += static_cast<long>(kdb_mEntityValue(member, metric, fileSet));
  // The counter drops before the class's own value is computed, so only the member walk counts
  // toward depth.
  --classLineDepth;
  // Every metric except CountStmtExe also adds the class's own stored value to the members' sum.
  if (!named(metric, "CountStmtExe"))
    total += static_cast<long>(kdb_mValueCompute(e, metric, fileSet));
  return static_cast<double>(total);
}

// --- R7 coupling, R8 inherited methods, R10 inheritance depth (and cycles)

// The class and everything reachable through its base references, each once.
Entities ancestry(KdbEntity* cls, const char* baseKinds) {
  // Breadth-first from the class itself, which is always first; the seen set keeps each entity
  // once, so a cyclic hierarchy ends.
  Entities order{cls};
  std::set<KdbEntity*> seen{cls};
  for (size_t i = 0; i < order.size(); ++i)
    for (KdbEntity* base : targets(order[i], baseKinds, nullptr))
      if (base && seen.insert(base).second) order.push_back(base);
  return order;
}

double coupling(KdbEntity* cls, bool cs) {
  const char* classKinds = cs ? "c# class,c# struct" : "c class,c struct,c union";
  const Entities bases = ancestry(cls, cs ? "c# base" : "c base");
  // The set contains the class too, so references to the class itself or any of its bases are
  // never counted as coupling.
  const std::set<KdbEntity*> ancestors(bases.begin(), bases.end());

  // Starts from the class's members, then below adds what each of them declares or defines,
  // transitively and each once; C# adds the class itself too.
  Entities listed = cs ? targets(cls, "c# define", nullptr)
                       : targets(cls, "c declare,c define", "c member");
  std::set<KdbEntity*> isListed(listed.begin(), listed.end());
  for (size_t i = 0; i < listed.size(); ++i)
    for (KdbEntity* inner : targets(listed[i], cs ? "c# define" : "c declare,c define", nullptr, false))
      if (inner && isListed.insert(inner).second) listed.push_back(inner);
  if (cs && isListed.insert(cls).second) listed.push_back(cls);

  // Caches the first typed target of each entity, null included, so an entity with no type is
  // looked up once.
  std::map<KdbEntity*, KdbEntity*> typeOf;  // remembered per call
  auto typedBy = [&](KdbEntity* e) {
    auto found = typeOf.find(e);
    if (found != typeOf.end()) return found->second;
    Entities types = targets(e, "typed", nullptr, false);
    KdbEntity* type = types.empty() ? nullptr : types.front();
    typeOf[e] = type;
    return type;
  };
  std::set<KdbEntity*> coupled;
  const char* uses = cs ? "c# use,c# set,c# call,c# modify,c# typed"
                        : "c use,c set,c call,c modify,c typed";
  // Each referenced entity is mapped to a class: itself if it is one, else its parent if that is a
  // class, else its type or the type's parent. The result is the number of distinct classes found
  // outside the ancestry.
  for (KdbEntity* e : listed) {
    for (KdbEntity* r : targets(e, uses, nullptr)) {
      KdbEntity* found = nullptr;
      if (isKind(r, classKinds)) {
        found = r;
      } else if (isKind(kdb_eParent(r), classKinds)) {
        found = kdb_eParent(r);
      } else if (KdbEntity* type = typedBy(r)) {
        if (isKind(type, classKinds))
          found = type;
        else if (isKind(kdb_eParent(type), classKinds))
          found = kdb_eParent(type);
      }
      if (found && !ancestors.count(found)) coupled.insert(found);
    }
  }
  return static_cast<double>(coupled.size());
}

double inheritedMethods(KdbEntity* cls) {
  size_t total = 0;
  // The ancestry includes the class itself, so its own methods count too, and a base reached twice
  // through a diamond counts once.
  for (KdbEntity* c : ancestry(cls, "c base"))
    total += targets(c, "c declare ~using,c define", "c member function ~implicit").size();
  return static_cast<double>(total);
}

double friendMethods(KdbEntity* cls) {
  size_t total = 0;
  // A friend function counts as 1, while a friend class adds all its non-implicit member
  // functions.
  for (KdbEntity* f : targets(cls, "c friend", nullptr)) {
    if (isKind(f, "c function"))
      total += 1;
    else if (isKind(f, "c class,c struct,c union"))
      total += targets(f, "c declare,c define", "c member function ~implicit").size();
  }
  return static_cast<double>(total);
}

// Bases already on the current path are skipped, so a cycle ends.
int depth(KdbEntity* cls, std::set<KdbEntity*>& path) {
  int best = 0;
  for (KdbEntity* base : targets(cls, "c base", nullptr)) {
    if (!base || path.count(base)) continue;
    path.insert(base);
    best = std::max(best, depth(base, path) + 1);
    path.erase(base);
  }
  return best;
}

// --- R11 lack of cohesion

double lackOfCohesion(KdbEntity* cls) {
  // x is members times methods. Each member adds one use for each distinct method among its users,
  // and the result is 100 times (1 minus uses/x): 2 members and 3 methods, with uses by 2 and 1
  // methods, give 3/6 and so 50.
  Entities members;
  Entities methods;
  const char* usedBy = nullptr;
  const char* userKinds = nullptr;
  switch (kdb_eLanguage(cls)) {
    case KDB_LANG_C:
      members = targets(cls, "c declare,c define", "c member object");
      methods = targets(cls, "c declare,c define", "c member function");
      usedBy = "c useby,c setby,c callby,c modifyby";
      userKinds = "c member function";
      break;
    case KDB_LANG_CS:
      members = targets(cls, "c# define", "c# field ~const");
      methods = targets(cls, "c# define", "c# method ~abstract");
      usedBy = "c# useby,c# setby,c# callby,c# modifyby";
      userKinds = "c# method";
      break;
    case KDB_LANG_JAVA:
      members = targets(cls, "java define", "java member variable");
      methods = targets(cls, "java define", "java member method");
      usedBy = "java useby,java setby,java callby,java modifyby";
      userKinds = "java member method";
      break;
    case KDB_LANG_PASCAL: {
      members = targets(cls, "pascal define", "pascal field");
      Entities properties = targets(cls, "pascal define", "pascal property");
      members.insert(members.end(), properties.begin(), properties.end());
      methods = targets(cls, "pascal define", "pascal method");
      usedBy = "pascal useby,pascal setby,pascal callby";
      userKinds = "pascal method, pascal subroutine, pascal program";
      break;
    }
    default: return 0;
  }
  const double x = static_cast<double>(members.size()) * static_cast<double>(methods.size());
  // No members or no methods gives 0 instead of a division by zero.
  if (x == 0) return 0;
  const std::set<KdbEntity*> methodSet(methods.begin(), methods.end());
  double uses = 0;
  for (KdbEntity* m : members)
    for (KdbEntity* user : targets(m, usedBy, userKinds))
      if (methodSet.count(user)) uses += 1;
  return (1.0 - uses / x) * 100.0;
}

// --- R12 comment lines with associated comments

double commentLines(KdbEntity* e, KdbMetric* metric, const char* fileSet) {
  // The value computed from stored data is returned unchanged unless the project settings ask for
  // associated comments.
  long stored = static_cast<long>(kdb_mValueCompute(e, metric, fileSet));
  bool counted = false;
  switch (kdb_eLanguage(e)) {
    case KDB_LANG_C:
      // Both the count setting and a comment style equal to 1 are needed.
      counted = cProjGetAssociatedCommentsCountMetric() && cProjGetCommentStyle() == 1;
      break;
    case KDB_LANG_ADA: {
      int style = 0;
      adaProjGetCommentStyle(&style);
      counted = adaProjGetAssociatedCommentsCountMetric() && style == 1;
      break;
    }
    default: break;  // the C# and Java profiles keep no such settings here
  }
  if (!counted) return static_cast<double>(stored);
  const char** texts = nullptr;
  int count = 0;
  kdbCommentRaw(e, KDB_COMMENT_BEFORE, nullptr, &texts, &count);
  // Each comment text counts one line plus one per newline in it: two texts, one holding a single
  // newline, add 3.
  long lines = count;
  for (int i = 0; i < count; ++i)
    for (const char* p = texts[i]; *p; ++p) lines += *p == '\n';
  return static_cast<double>(lines + stored);
}

}  // namespace

// The checks run in a fixed order and the first match returns, so a name in the Avg, Max or Sum
// tables never reaches a later rule, and a C class asking for CountLineComment is handled by
// classLines, not commentLines.
double langComputed(const char* fileSet, KdbEntity* e, KdbMetric* metric) {
  if (!e || !metric) return 0;
  const int language = kdb_eLanguage(e);
  if (baseOf(kAverages, metric)) return average(e, metric, fileSet);
  if (baseOf(kMaxima, metric)) return maximum(e, metric, fileSet);
  if (baseOf(kSums, metric)) return sum(e, metric, fileSet);
  // CountStmt is handled in any language, CountSemicolon only for Ada.
  if (named(metric, "CountStmt") || (language == KDB_LANG_ADA && named(metric, "CountSemicolon")))
    return statements(e, metric, fileSet);
  if (language == KDB_LANG_C && isKind(e, "c class,c struct,c union") && isClassLineMetric(metric))
    return classLines(e, metric, fileSet);
  // The function-like classes: stored lines plus associated comment lines.
  if (named(metric, "CountLineComment")) return commentLines(e, metric, fileSet);
  // Only C and C# compute coupling; Java and Pascal fall through to the count table, which has no
  // such entry, and get 0.
  if (named(metric, "CountClassCoupled") && (language == KDB_LANG_C || language == KDB_LANG_CS))
    return coupling(e, language == KDB_LANG_CS);
  if (language == KDB_LANG_C) {
    if (named(metric, "CountDeclMethodAll")) return inheritedMethods(e);
    if (named(metric, "CountDeclMethodFriend")) return friendMethods(e);
    if (named(metric, "MaxInheritanceTree")) {
      // The path starts with the class itself, so a class listed as its own base is skipped.
      std::set<KdbEntity*> path{e};
      return depth(e, path);
    }
  }
  if (named(metric, "PercentLackOfCohesion")) return lackOfCohesion(e);
  if (const Count* rule = countRule(language, metric))
    return static_cast<double>(targets(e, rule->refs, rule->ents).size());
  return 0;
}

double cMetric_ProjCount(const char* fileSet, KdbMetric* metric) {
  // Only CountDeclClass and CountDeclFunction are served; any other metric gives 0.
  const char* kinds = named(metric, "CountDeclClass")      ? "c class ~unnamed ~unknown ~unresolved"
                      : named(metric, "CountDeclFunction") ? "c function ~unresolved ~unknown"
                                                           : nullptr;
  if (!kinds) return 0;
  std::set<KdbEntity*> files;
  if (fileSet)
    for (KdbEntity* f : kdb_mFileSetFiles(fileSet)) files.insert(f);
  KdbEntity** all = nullptr;
  int count = 0;
  kdb_elList(&all, &count);
  long total = 0;
  for (int i = 0; i < count; ++i)
    if (isKind(all[i], kinds) && (!fileSet || files.count(kdb_eDeclFile(all[i])))) ++total;
  return static_cast<double>(total);
}

double adaMetric_CountLibunit(const char* fileSet, KdbMetric*) {
  std::set<KdbEntity*> files;
  if (fileSet)
    for (KdbEntity* f : kdb_mFileSetFiles(fileSet)) files.insert(f);
  KdbEntity** all = nullptr;
  int count = 0;
  kdb_elList(&all, &count);
  long total = 0;
  for (int i = 0; i < count; ++i) {
    KdbEntity* e = all[i];
    const char* library = kdb_eLibrary(e);
    // Library units from the library named standard (any case) are left out.
    if (!isKind(e, "ada function,ada package,ada procedure,ada protected,ada task") ||
        (library && strcasecmp(library, "standard") == 0))
      continue;
    bool kept = false;
    // A unit counts once if any of its rootin references lies in the file set; without a file set
    // it still needs at least one such reference.
    for (const KdbReference& r : kdb_eReferences(e, "ada rootin", nullptr, false))
      if (!fileSet || files.count(r.file)) kept = true;
    total += kept;
  }
  return static_cast<double>(total);
}
