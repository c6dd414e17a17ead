/*
 * Offers the plug-ins of the catalogue as graphs. Each plug-in is found by kind and name, or by
 * path, and its Perl package is asked whether it applies. pluginGraphTest calls test_entity for an
 * entity, or test_global either with no argument or with a database object, and turns the scalar
 * answer into an integer. pluginGraphNames keeps every name whose answer is not -1, while
 * pluginGraphApplies accepts only 1. pluginGraphNameArray keeps one array per kind, valid until
 * the next call for that kind.
 */
#include "kperl/plugin_graphs.h"

#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "kperl/kperl.h"
#include "kperl/kperl_arg.h"
#include "kperl/perl_call.h"
#include "kperl/plugin_catalog.h"
#include "kperl/script_runner.h"
#include "util/text/nocase.h"

#include "kperl/perl_embed.h"

std::string pluginGraphPackage(const char* kind, const char* name) {
  PluginHandle* plugin = pluginFindByName(kind, name);
  // When no active plug-in has that name, the name is tried as a file path; the empty package
  // returned when neither matches makes the test answer nothing.
  if (!plugin) plugin = pluginFindByPath(name);
  return plugin && plugin->Package() ? plugin->Package() : "";
}

std::optional<int> pluginGraphTest(const std::string& package, KdbEntity* entity, GlobalTest global) {
  if (package.empty()) return std::nullopt;
  std::optional<std::string> answer;
  int failed = 0;
  if (entity) {
    const Arg arg = Arg::Entity(entity);
    // A non-zero result means the call failed, and the answer is then ignored.
    failed = kperlCallFunction(package.c_str(), "test_entity", &arg, &answer);
  } else if (global == GlobalTest::NoArgument) {
    failed = kperlCallFunction(package.c_str(), "test_global", nullptr, &answer);
  } else {
    // Without an interpreter there is no answer.
    PerlInterpreter* my_perl = kdbperl_get();
    if (!my_perl) return std::nullopt;
    // The database functions work on the one open database: any handle does.
    std::vector<KperlCallArg> args{
        KperlCallArg::Value(sv_bless(newRV_noinc(newSViv(1)), gv_stashpv("Kenwise::Db", GV_ADD)))};
    const std::string function = package + "::test_global";
    KperlCallOutcome outcome = kperlCall(function.c_str(), nullptr, args, KperlCallContext::Scalar);
    failed = outcome.died;
    answer = outcome.value;
  }
  // A died call or an undefined answer gives no answer. Text that is not a number reads as 0
  // through atoi.
  if (failed || !answer) return std::nullopt;
  return std::atoi(answer->c_str());
}

std::vector<std::string> pluginGraphNames(const char* kind, KdbEntity* entity, GlobalTest global) {
  std::set<std::string, NoCaseLess> taken;
  // The plug-ins' tests may list plug-ins themselves: keep the packages.
  std::vector<std::pair<std::string, std::string>> plugins;  // name, package
  // Asks for active, unshadowed plug-ins only, and stops at the array's null terminator.
  for (PluginHandle* const* plugin = pluginList(kind, 0, 0, nullptr); plugin && *plugin; ++plugin)
    if ((*plugin)->Name() && (*plugin)->Package()) plugins.emplace_back((*plugin)->Name(), (*plugin)->Package());
  for (const auto& [name, package] : plugins) {
    const std::optional<int> answer = pluginGraphTest(package, entity, global);
    // The answers 0 and 1 both keep the name; -1 or no answer drops it. The set sorts the names
    // and merges names that differ only in case.
    if (answer && *answer != -1) taken.insert(name);
  }
  return {taken.begin(), taken.end()};
}

const char* const* pluginGraphNameArray(const char* kind, KdbEntity* entity, GlobalTest global) {
  struct Names {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
  };
  static std::map<std::string, Names> byKind;
  // A null kind shares the slot of the empty kind, so both overwrite the same array.
  Names& names = byKind[kind ? kind : ""];
  names.texts = pluginGraphNames(kind, entity, global);
  names.pointers.clear();
  for (const std::string& name : names.texts) names.pointers.push_back(name.c_str());
  names.pointers.push_back(nullptr);
  return names.pointers.data();
}

int pluginGraphApplies(const char* kind, const char* name, KdbEntity* entity, GlobalTest global) {
  const std::optional<int> answer = pluginGraphTest(pluginGraphPackage(kind, name), entity, global);
  // Only an answer of exactly 1 counts; 0, -1, failure and an unknown plug-in all give 0.
  return answer && *answer == 1 ? 1 : 0;
}
