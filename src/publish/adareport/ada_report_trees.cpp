// The tree reports: the declaration tree of each library unit, the
// invocation tree of each root unit with its recursion and repeat marks, the
// simple invocation tree, the with tree and the simple with tree; their
// collectors, writers and text lines.
#include <map>
#include <set>
#include <string_view>

#include "kdb/model/kdb_ref.h"
#include "publish/adareport/ada_report_lines.h"
#include "publish/adareport/ada_report_shared.h"
#include "publish/adareport/ada_reporthtml.h"
#include "publish/adareport/ada_reporttext.h"

namespace adarep {
namespace {

// The invocation and with tree collectors search these kinds. The declaration tree's collector
// uses its own list, which leaves out entries.
const char* const kTreeUnitKinds = "ada entry,ada function,ada package,ada procedure,ada protected,ada task";

// The entities named by the entity's references of the kinds (and entity
// kinds), each once, in reference order.
EntityList referenced(KdbEntity* entity, const char* refKinds, const char* entityKinds = nullptr) {
  KdbReference** refs = nullptr;
  // The 1 asks for each referenced entity once. A null entity gives an empty list without querying
  // the database.
  const int n = entity ? kdbEntityReferences(entity, refKinds, entityKinds, 1, &refs) : 0;
  EntityList list;
  for (int i = 0; i < n; ++i)
    if (KdbEntity* e = kdbReferenceEntity(refs[i])) list.push_back(e);
  // Only the entity pointers are kept, so the reference array can be freed before returning.
  kdbListReferenceFree(refs);
  return list;
}

// With empty invocation trees a unit that calls nothing is listed too
// (instances apart).
bool invocationListed(KdbEntity* e) {
  // With emptyInv on, a unit with no calls is still listed unless it has an instanceof reference.
  // With emptyInv off, a unit is listed only if it has at least one call reference.
  return options().emptyInv ? !hasReference(e, "instanceof") : hasReference(e, "call");
}

// A unit with a reference of either group gets a spec line. The body group gives it a body line.
const char* const kSpecDeclaration = "spec declarein, declare instance";
const char* const kBodyDeclaration = "body declarein";

// Library units (declared in a file, not in a unit) that have a spec or a
// body to show: a unit without either would stand in the report's index
// without a line.
EntityList collectDeclarationTree() {
  // A library unit here is one declared in a file and not in any unit. The spec/body test keeps
  // out units that root() would write no line for.
  return ada_reportSortedListByLongName(
      entitiesWhere("ada function,ada package,ada procedure,ada protected,ada task", [](KdbEntity* e) {
        return !referenced(e, "declarein", "file").empty() &&
               referenced(e, "declarein", "function,procedure,package,task,protected").empty() &&
               (hasReference(e, kSpecDeclaration) || hasReference(e, kBodyDeclaration));
      }));
}

// Roots are units that nothing calls (no callby reference) and that invocationListed accepts.
// Their callees appear beneath them in the tree, not as separate entries.
EntityList collectInvocationTree() {
  return ada_reportSortedList(
      entitiesWhere(kTreeUnitKinds, [](KdbEntity* e) { return !hasReference(e, "callby") && invocationListed(e); }));
}

// Called units are included too, since each entry shows only one level of calls.
EntityList collectSimpleInvocationTree() {
  return ada_reportSortedList(entitiesWhere(kTreeUnitKinds, invocationListed));
}

// Roots are units that nothing withs but that with something.
EntityList collectWithTree() {
  return ada_reportSortedListByLongName(entitiesWhere(
      kTreeUnitKinds, [](KdbEntity* e) { return !hasReference(e, "withby") && hasReference(e, "with"); }));
}

// Every unit with a with clause gets an entry, withed or not.
EntityList collectSimpleWithTree() {
  return ada_reportSortedListByLongName(
      entitiesWhere(kTreeUnitKinds, [](KdbEntity* e) { return hasReference(e, "with"); }));
}

// ---- declaration tree ----

class DeclarationTree {
 public:
  // html is reportBegin's result. Text lines are checked against textOn() separately at each line.
  explicit DeclarationTree(bool html) : html_(html) {}

  void root(KdbEntity* unit) {
    // A unit with both parts gets two depth-0 entries: first the spec subtree, then the body
    // subtree.
    if (hasReference(unit, kSpecDeclaration)) spec(unit, 0);
    if (hasReference(unit, kBodyDeclaration)) body(unit, 0);
  }

 private:
  bool html_;
  std::set<KdbEntity*> path_;  // against declarations that contain themselves

  void line(KdbEntity* entity, int depth, const char* part) {
    const std::string profile = ada_reportProfileText(entity);
    const std::string kind = ada_reportKindText(entity);
    // Only the depth-0 line shows the long name. Deeper lines sit under their parent, so the short
    // name is enough.
    const std::string name = depth == 0 ? ada_reportLongName(entity) : ada_reportShortName(entity);
    if (textOn()) addLines(reporttext_DeclTreeLine(depth, name, profile, kind, part));
    if (html_) addLines(reporthtml_DeclTreeLine(depth, entity, name, kind, part));
    ada_reportProgress(0);
  }

  void spec(KdbEntity* entity, int depth) {
    // Insert fails when the entity is already on the current path. The cycle then ends without a
    // line.
    if (!path_.insert(entity).second) return;
    line(entity, depth, "spec");
    // A spec lists the non-local units it declares or instantiates, each shown as a spec.
    for (KdbEntity* e : referenced(entity, "declare spec,declare instance",
                                   "function ~local,procedure ~local,package ~local,task ~local,protected ~local,"
                                   "entry ~local")) {
      if (stopRequested()) break;
      spec(e, depth + 1);
      ada_reportProgress(0);
    }
    // Removing the entity on the way out lets it appear again under another branch; path_ only
    // blocks cycles.
    path_.erase(entity);
  }

  void body(KdbEntity* entity, int depth) {
    if (!path_.insert(entity).second) return;
    // A body shows its local declarations as specs first, then the bodies it declares, each walked
    // with body().
    line(entity, depth, "body");
    for (KdbEntity* e : referenced(entity, "declare spec,declare instance",
                                   "local function,local procedure,local package,local task,local protected,"
                                   "local entry")) {
      if (stopRequested()) break;
      spec(e, depth + 1);
    }
    for (KdbEntity* e : referenced(entity, "declare body", "function,procedure,package,task,protected,entry")) {
      if (stopRequested()) break;
      body(e, depth + 1);
    }
    path_.erase(entity);
  }
};

const ReportNames kDeclarationTree{kRowDeclarationTree, "decltree", "Declaration Tree",
                                   "Declaration Tree",  "dct",      "Declaration Tree Report"};
// Rows 5 and 6 have no name in Row. installTreeReports uses the same numbers.
const ReportNames kInvocationTree{5, "invtree", "Invocation Tree", "Invocation Tree", "nvt", "Invocation Tree Report"};
const ReportNames kSimpleInvocationTree{
    6, "simpleinvtree", "Simple Invocation Tree", "Simple Invocation Tree", "sit", "Simple Invocation Tree Report"};
const ReportNames kWithTree{kRowWithTree, "withtree", "With Tree", "With Tree", "wit", "With Tree Report"};
const ReportNames kSimpleWithTree{
    kRowSimpleWithTree, "simplewithtree", "Simple With Tree", "Simple With Tree", "swt", "Simple With Tree Report"};

// One DeclarationTree serves every root, and its path_ is empty again after each root. The writer
// returns 0 even after a stop so the run goes on.
int writeDeclarationTree(const EntityList& items) {
  const bool html = reportBegin(kDeclarationTree);
  DeclarationTree tree(html);
  for (KdbEntity* e : items) {
    if (stopRequested()) break;
    tree.root(e);
  }
  reportEnd(html);
  return 0;
}

// ---- invocation and with trees ----

// What one report knows of an entity it has reached.
struct SubtreeRecord {
  // count includes the current reach. page is set only when the record is created, so repeat marks
  // cite the first page.
  int count = 0;
  int page = 0;        // text page of the first time it was reached
  // Filled by reporthtmlInvSubtree/reporthtmlWithSubtree on every expansion, so a later expansion
  // overwrites the earlier one.
  std::string html;    // page of its last expansion ("" for none)
  std::string anchor;  // anchor of that expansion
};

// A recursive tree: each entity is expanded until it has been reached more
// often than the repeat limit (0: no limit), then marked as a repeat that
// points to its earlier expansion; an entity met again on its own path is
// marked recursive and not expanded.
class RecursiveTree {
 public:
  // The invocation and with trees each take their own repeat limit from the options.
  RecursiveTree(bool html, bool invocation)
      : html_(html),
        invocation_(invocation),
        limit_(invocation ? options().maxInvSubtrees : options().maxWithSubtrees) {}

  // The path is fresh for each root, but records_ persists across roots. A subtree expanded under
  // one root can therefore be a repeat under a later one.
  void root(KdbEntity* entity) {
    std::set<KdbEntity*> path;
    walk(entity, 0, path, false);
  }

 private:
  bool html_;
  bool invocation_;
  int limit_;
  std::map<KdbEntity*, SubtreeRecord> records_;

  void walk(KdbEntity* entity, int depth, std::set<KdbEntity*>& path, bool recursive) {
    auto found = records_.find(entity);
    if (found == records_.end())
      found = records_.emplace(entity, SubtreeRecord{0, reporttext_PageNumber(), {}, {}}).first;
    SubtreeRecord& record = found->second;
    // count is raised before the repeat test. With limit 1, the first reach has count 1 (1 < 1 is
    // false, so it expands) and the second has count 2 (repeat).
    ++record.count;
    const bool added = path.insert(entity).second;

    // An instance shows the calls of its generic.
    bool instance = false;
    EntityList children;
    if (invocation_) {
      const EntityList generic = referenced(entity, "instanceof");
      instance = !generic.empty();
      // For an instance, the children are the calls of its first generic, not its own.
      children = referenced(instance ? generic.front() : entity, "call");
    } else {
      children = referenced(entity, "with");
    }
    // A leaf is never a repeat, and neither is a recursive reach. Limit 0 makes limit_ >= 1 false,
    // so every reach expands.
    const bool repeat = limit_ >= 1 && limit_ < record.count && !children.empty() && !recursive;
    const bool expanded = !repeat && !children.empty() && !recursive;
    const std::string name = invocation_ ? ada_reportDisplayName(entity) : ada_reportLongName(entity);
    const std::string profile = invocation_ ? ada_reportProfileText(entity) : std::string();

    if (textOn()) {
      addLines(invocation_ ? reporttext_InvTreeLine(depth, name, profile, recursive, instance, repeat, record.page)
                           : reporttext_WithTreeLine(depth, name, recursive, repeat, record.page));
    }
    if (html_) {
      // Lines that do not expand link to the record's last expansion, if any. An expanding line
      // stores its own page and anchor for later repeats.
      if (!expanded)
        addLines(invocation_
                     ? reporthtml_InvTreeLine(depth, entity, name, profile, recursive, instance, repeat, record.html,
                                              record.anchor)
                     : reporthtml_WithTreeLine(depth, entity, name, recursive, repeat, record.html, record.anchor));
      else
        addLines(invocation_
                     ? reporthtmlInvSubtree(depth, entity, name, profile, instance, &record.html, &record.anchor)
                     : reporthtmlWithSubtree(depth, entity, name, &record.html, &record.anchor));
    }
    ada_reportProgress(0);
    // Repeats and recursive reaches stop here. This is what ends cycles and caps repeated
    // subtrees.
    if (!repeat && !recursive) {
      for (KdbEntity* child : children) {
        if (stopRequested()) break;
        // A child already on the path is passed as recursive, so it prints a mark and is not
        // walked again.
        walk(child, depth + 1, path, path.count(child) > 0);
        ada_reportProgress(0);
      }
    }
    if (added) path.erase(entity);
  }
};

// One RecursiveTree per report, so reach counts and links are shared by all roots of that report.
int writeRecursiveTree(const ReportNames& names, bool invocation, const EntityList& items) {
  const bool html = reportBegin(names);
  RecursiveTree tree(html, invocation);
  for (KdbEntity* e : items) {
    if (stopRequested()) break;
    tree.root(e);
  }
  reportEnd(html);
  return 0;
}

int writeInvocationTree(const EntityList& items) { return writeRecursiveTree(kInvocationTree, true, items); }
int writeWithTree(const EntityList& items) { return writeRecursiveTree(kWithTree, false, items); }

// ---- simple trees ----

int writeSimpleTree(const ReportNames& names, bool invocation, const EntityList& items) {
  const bool html = reportBegin(names);
  auto line = [&](int depth, KdbEntity* entity) {
    if (invocation) {
      const std::string name = ada_reportDisplayName(entity);
      const std::string profile = ada_reportProfileText(entity);
      if (textOn()) addLines(reporttext_SimpleInvLine(depth, name, profile));
      if (html) addLines(reporthtml_SimpleInvLine(depth, entity, name, profile));
    } else {
      const std::string name = ada_reportLongName(entity);
      if (textOn()) addLines(reporttext_SimpleWithLine(depth, name));
      if (html) addLines(reporthtml_SimpleWithLine(depth, entity, name));
    }
  };
  for (KdbEntity* e : items) {
    if (stopRequested()) break;
    line(0, e);
    for (KdbEntity* child : referenced(e, invocation ? "call" : "with")) line(1, child);
    ada_reportProgress(0);
  }
  reportEnd(html);
  return 0;
}

int writeSimpleInvocationTree(const EntityList& items) { return writeSimpleTree(kSimpleInvocationTree, true, items); }
int writeSimpleWithTree(const EntityList& items) { return writeSimpleTree(kSimpleWithTree, false, items); }

// ---- text lines ----

// The start of a tree line: a blank line before an entry, depth marks
// within it; the lines it takes.
int beginTextLine(int depth) {
  // Two lines are requested even when only one follows. A depth-0 entry writes a blank line before
  // it and counts 2. Depth 3 writes "| | | " before the name and counts 1.
  reporttext_Need(2);
  if (depth == 0) {
    reporttext_Put("\n");
    return 2;
  }
  for (int i = 0; i < depth; ++i) reporttext_Put("| ");
  return 1;
}

std::string repeatMark(int page) {
  // With separate files there is no page to cite. Otherwise the mark cites the page where the
  // entity was first reached, e.g. "   *** REPEAT SUBTREE - PAGE 4 ***".
  if (reporttext_SeparateFiles()) return "   *** REPEAT SUBTREE ***";
  return "   *** REPEAT SUBTREE - PAGE " + std::to_string(page) + " ***";
}

}  // namespace

int reporttext_DeclTreeLine(int depth, const std::string& name, const std::string& profile, const std::string& kind,
                            const char* part) {
  const int lines = beginTextLine(depth);
  // For example, name "Q", empty profile, kind K and part "body" give "Q   (K body)".
  reporttext_Put(name + profile + "   (" + kind + " " + part + ")\n");
  return reporttext_Count(lines);
}

int reporttext_InvTreeLine(int depth, const std::string& name, const std::string& profile, bool recursive,
                           bool instance, bool repeat, int page) {
  const int lines = beginTextLine(depth);
  std::string text = name + profile;
  // walk never passes recursive and repeat together. The repeat mark takes precedence over the
  // instantiation mark.
  if (recursive) text += "   *** RECURSIVE ***";
  if (repeat)
    text += repeatMark(page);
  else if (instance)
    text += "   *** INSTANTIATION ***";
  reporttext_Put(text + "\n");
  return reporttext_Count(lines);
}

int reporttext_SimpleInvLine(int depth, const std::string& name, const std::string& profile) {
  const int lines = beginTextLine(depth);
  reporttext_Put(name + profile + "\n");
  return reporttext_Count(lines);
}

int reporttext_WithTreeLine(int depth, const std::string& name, bool recursive, bool repeat, int page) {
  const int lines = beginTextLine(depth);
  std::string text = name;
  if (recursive)
    text += "   *** RECURSIVE ***";
  else if (repeat)
    text += repeatMark(page);
  reporttext_Put(text + "\n");
  return reporttext_Count(lines);
}

int reporttext_SimpleWithLine(int depth, const std::string& name) {
  const int lines = beginTextLine(depth);
  reporttext_Put(name + "\n");
  return reporttext_Count(lines);
}

// Rows 5 and 6 match the rows in kInvocationTree and kSimpleInvocationTree.
void installTreeReports() {
  setReportOps(kRowDeclarationTree, collectDeclarationTree, writeDeclarationTree);
  setReportOps(5, collectInvocationTree, writeInvocationTree);
  setReportOps(6, collectSimpleInvocationTree, writeSimpleInvocationTree);
  setReportOps(kRowWithTree, collectWithTree, writeWithTree);
  setReportOps(kRowSimpleWithTree, collectSimpleWithTree, writeSimpleWithTree);
}

}  // namespace adarep
