/*
 * Runs a "Graph::Gv" plug-in script behind a graph display. The constructor asks the plug-in's
 * package for support_abort and runs init while options may be defined. The first Draw builds a
 * GvBuilder graph and has the script's do_load fill it; later draws only render it again. Every
 * script call goes through CallMethod, which makes a context and handle for the graph, blesses the
 * handle into the plug-in's package as the invocant, and afterwards releases whatever the call
 * added. Setting an option with redraw reloads the display, so do_load runs again.
 */
#include "kperl/gv_display.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "graph/gv/gv_builder.h"
#include "graph/plugins/script_graphs.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/kperl.h"
#include "kperl/kperl_arg.h"
#include "kperl/kperl_handles.h"
#include "kperl/perl_call.h"
#include "kperl/plugin_graphs.h"
#include "kperl/script_runner.h"

#include "kperl/perl_embed.h"

namespace {

constexpr const char* kGvKind = "Graph::Gv";

// A new blessed reference to an integer; the caller owns one reference.
SV* blessedInteger(long long value, const char* package) {
  dTHX;
  // newRV_noinc takes the new integer's only reference, so the integer dies with the reference;
  // GV_ADD makes the stash when no code has defined the package yet.
  return sv_bless(newRV_noinc(newSViv(static_cast<IV>(value))), gv_stashpv(package, GV_ADD));
}

GraphDisplay* createGvDisplay(Graph::Device* device, const char* name, KdbEntity* entity) {
  return new GvDisplay(device, name, entity);
}

}  // namespace

// ---- options

GvOptions::Option* GvOptions::Find(const char* name) {
  // A null name matches nothing, so Get, Values and Set return null or do nothing for it.
  for (Option& option : options_)
    if (name && strcasecmp(option.name.c_str(), name) == 0) return &option;
  return nullptr;
}

const char* GvOptions::Get(const char* name) {
  const Option* option = Find(name);
  return option ? option->value.c_str() : nullptr;
}

void GvOptions::Set(const char* name, const char* value, int redraw) {
  Option* option = Find(name);
  if (!option || !value) return;
  // For example, values {"Horizontal","Vertical"} and value "vertical" store "Vertical"; a value
  // matching none leaves the option unchanged without any message.
  for (const std::string& allowed : option->values) {
    if (strcasecmp(allowed.c_str(), value) != 0) continue;
    option->value = allowed;
    // Reload drops the built graph, so the script's do_load runs again with the new value.
    if (redraw && display_) display_->Reload();
    return;
  }
}

const char* const* GvOptions::Names() {
  std::vector<std::string> names;
  for (const Option& option : options_) names.push_back(option.name);
  return Hand(std::move(names), false);
}

const char* const* GvOptions::Values(const char* name) {
  const Option* option = Find(name);
  return option ? Hand(option->values, true) : nullptr;
}

void GvOptions::Define(const char* name, std::vector<std::string> values, const char* value) {
  // Definitions outside init and repeated names are dropped silently; the current value is not
  // checked against the allowed values.
  if (!allowDefinitions || !name || Find(name)) return;
  options_.push_back(Option{name, std::move(values), value ? value : ""});
}

// ---- the display

GvDisplay::GvDisplay(Graph::Device* device, const char* name, KdbEntity* entity)
    : GraphDisplay(device), name_(name ? name : ""), package_(pluginGraphPackage(kGvKind, name)), entity_(entity) {
  // A failed call, or any answer other than 1, leaves abortSupported_ false, so IsAborted answers
  // -1.
  if (!package_.empty() && kdbperl_get()) {
    std::optional<std::string> answer;
    if (kperlCallFunction(package_.c_str(), "support_abort", nullptr, &answer) == 0 && answer)
      abortSupported_ = std::atoi(answer->c_str()) == 1;
  }
  // The flag is cleared right after init, so later script calls cannot add options.
  options_.allowDefinitions = true;
  CallMethod("init", nullptr, nullptr);
  options_.allowDefinitions = false;
}

// With counts of zero, every handle still in the live-object table is removed and every context is
// freed.
GvDisplay::~GvDisplay() { ReleaseCallHandles(0, 0); }

long long GvDisplay::AddCallHandle(int kind, void* object) {
  const KperlHandle handle = kperlHandleAdd(static_cast<KperlHandleKind>(kind), object);
  callHandles_.emplace_back(kind, handle);
  return handle;
}

long long GvDisplay::AddContext(Agraph_s* graph) {
  contexts_.push_back(std::make_unique<GvDisplayContext>(GvDisplayContext{graph, this}));
  // The handle points at the heap context, whose address stays fixed while contexts_ grows.
  return AddCallHandle(static_cast<int>(KperlHandleKind::Context), contexts_.back().get());
}

// For example, counts 2 and 1 with 5 handles and 3 contexts remove handles 2 to 4 and keep the
// first context; counts above the sizes remove nothing.
void GvDisplay::ReleaseCallHandles(size_t handles, size_t contexts) {
  for (size_t i = handles; i < callHandles_.size(); ++i)
    kperlHandleRemove(static_cast<KperlHandleKind>(callHandles_[i].first), callHandles_[i].second);
  callHandles_.resize(std::min(handles, callHandles_.size()));
  contexts_.resize(std::min(contexts, contexts_.size()));
}

void GvDisplay::CallMethod(const char* method, Agraph_s* graph, KdbEntity* argument) {
  std::string error;
  if (!kdbperl_get()) {
    error = kdbperl_error();
  } else {
    // A call made while another runs (an abort during the load) releases
    // only what it made itself.
    const size_t handles = callHandles_.size(), contexts = contexts_.size();
    const long long handle = AddContext(graph);
    // A graph name that found no plug-in calls on a plain graph object,
    // which fails with Perl's own text.
    std::vector<KperlCallArg> args;
    args.push_back(KperlCallArg::Value(blessedInteger(handle, package_.empty() ? "Kenwise::Graph::Gv" : package_.c_str())));
    if (argument) {
      if (SV* object = kperlEntityObject(argument)) args.push_back(KperlCallArg::Value(object));
    }
    // The blessed handle is the invocant, so the method is found in the package it was blessed
    // into.
    KperlCallOutcome outcome = kperlCall(method, nullptr, args, KperlCallContext::MethodVoid);
    // A die with empty text still reports something, for example "do_load failed".
    if (outcome.died) error = outcome.error.empty() ? std::string(method) + " failed" : outcome.error;
    // This runs whether or not the call died, so no handle made for the call outlives it.
    ReleaseCallHandles(handles, contexts);
  }
  // A failure to start the interpreter is reported here too, on the device rather than to the
  // caller.
  if (!error.empty()) Device()->ShowMessage(error.c_str());
}

void GvDisplay::Draw() {
  // builder_ is set before do_load runs, so an Abort made during the load passes that graph.
  if (!builder_) {
    builder_ = std::make_unique<GvBuilder>(Device(), this);
    Graph::Device::Color* background = Device()->Background();
    // The graph's background follows the device's and is white when the device has none.
    gvSetGraphAttr(builder_->Graph(), "bgcolor", background ? background->name.c_str() : "white");
    CallMethod("do_load", builder_->Graph(), entity_);
  }
  builder_->Render();
}

void GvDisplay::Reload() {
  builder_.reset();
  Draw();
}

void GvDisplay::Abort() {
  // Only the first Abort reaches the script; nothing here resets aborting_, so IsAborted keeps
  // answering 1.
  if (aborting_) return;
  aborting_ = true;
  CallMethod("abort", builder_ ? builder_->Graph() : nullptr, nullptr);
}

int GvDisplay::IsAborted() {
  if (aborting_) return 1;
  return abortSupported_ ? 0 : -1;
}

// Neither support_abort nor init runs. The copy takes abortSupported_ and the options with their
// current values, and has no builder, so its first Draw calls do_load.
GvDisplay::GvDisplay(Graph::Device* device, const GvDisplay& original)
    : GraphDisplay(device),
      name_(original.name_),
      package_(pluginGraphPackage(kGvKind, original.name_.c_str())),
      entity_(original.entity_),
      abortSupported_(original.abortSupported_) {
  options_.allowDefinitions = true;
  for (const GvOptions::Option& option : original.options_.options())
    options_.Define(option.name.c_str(), option.values, option.value.c_str());
  options_.allowDefinitions = false;
}

GraphDisplay* GvDisplay::CloneOnDevice(Graph::Device* device) { return new GvDisplay(device, *this); }

// ---- the plug-ins

const char* const* gvGraphPlugins(KdbEntity* entity) {
  return pluginGraphNameArray(kGvKind, entity, GlobalTest::Database);
}

int gvGraphAppliesTo(const char* name, KdbEntity* entity) {
  return pluginGraphApplies(kGvKind, name, entity, GlobalTest::Database);
}

// Registers the listing function and a factory that makes one GvDisplay per named graph.
void gvGraphInstall() { graphInstallScriptKind(GRAPH_GV_SCRIPT, gvGraphPlugins, createGvDisplay); }
