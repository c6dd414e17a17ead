/*
 * Keeps one process-wide list of installed script graph kinds: installing overwrites the entry
 * with the same kind number, or else appends and re-sorts, so each reader gets a copy in ascending
 * kind order.
 */
#include "graph/plugins/script_graphs.h"

#include <algorithm>

namespace {

std::vector<ScriptGraphKind>& kinds() {
  static std::vector<ScriptGraphKind> installed;
  return installed;
}

}  // namespace

void graphInstallScriptKind(int kind, ScriptGraphNamesFn names, ScriptGraphCreateFn create) {
  std::vector<ScriptGraphKind>& all = kinds();
  auto at = std::find_if(all.begin(), all.end(), [kind](const ScriptGraphKind& k) { return k.kind == kind; });
  if (at != all.end()) {
    at->names = names;
    at->create = create;
    return;
  }
  all.push_back(ScriptGraphKind{kind, names, create});
  std::sort(all.begin(), all.end(), [](const ScriptGraphKind& a, const ScriptGraphKind& b) { return a.kind < b.kind; });
}

std::vector<ScriptGraphKind> graphScriptKinds() { return kinds(); }
