/*
 * Connects native code to the embedded Perl interpreter. Each entry point first gets the
 * interpreter through kdbperl_get. It then packs its inputs as KperlCallArg values and hands them
 * to kperlCall, whose outcome tells whether Perl died and carries the error text or the scalar
 * result. Running a script and loading a package both go through the one Perl function
 * Kenwise::Script::run, told apart by its second argument, 0 or 1. The runner that scripts report
 * to is one file-level pointer, which Run swaps in before script_run and restores after it.
 */
#include "kperl/script_runner.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "kdb/model/kdb_ref.h"
#include "kperl/kperl.h"
#include "kperl/kperl_arg.h"
#include "kperl/perl_call.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

#include "kperl/perl_embed.h"

namespace {

// A plain global, so one current runner for the whole process and all its threads; only SetCurrent
// changes it.
ScriptRunner* g_current = nullptr;

// filMakeAbs as a string.
std::string makeAbsolute(const char* path) {
  // When filMakeAbs gives null, the path is kept as passed; otherwise its buffer is copied into
  // result before being freed.
  char* abs = filMakeAbs(path);
  std::string result = abs ? abs : path;
  memFree(abs, "script_run");
  return result;
}

// An Arg as the one Perl value of a package call: an entity as a
// Kenwise::Ent object, any other record as the string of its first text.
void addArg(std::vector<KperlCallArg>& args, const Arg* arg) {
  if (!arg) return;
  if (arg->kind() == Arg::Kind::Entity) {
    // If the Ent object cannot be made, nothing is added, so the call goes ahead with no argument
    // rather than with text.
    if (SV* object = kperlEntityObject(arg->AsEntity())) args.push_back(KperlCallArg::Value(object));
    return;
  }
  args.push_back(KperlCallArg::Text(arg->AsText()));
}

}  // namespace

// Handing back the previous runner lets calls nest: save it, run, then restore it, as Run does.
ScriptRunner* ScriptRunner::SetCurrent(ScriptRunner* runner) {
  ScriptRunner* previous = g_current;
  g_current = runner;
  return previous;
}

ScriptRunner* ScriptRunner::Current() { return g_current; }

int ScriptRunner::Run(const char* path, const char* args, std::string* error) {
  // Only the caller's pointer is kept, not a copy, so ScriptPath is valid while path lives; it is
  // cleared before returning.
  scriptPath_ = path;
  ScriptRunner* previous = SetCurrent(this);
  // A cancel left over from an earlier run must not stop this one, so the flag is cleared before
  // the script starts.
  cancelPending = false;
  int result = script_run(path, args, filCwd(), error);
  SetCurrent(previous);
  scriptPath_ = nullptr;
  return result;
}

std::vector<std::string> kperlSplitArgs(const char* text) {
  std::vector<std::string> words;
  if (!text) return words;
  auto separator = [](char c) { return c == ' ' || c == '\t'; };
  const char* p = text;
  while (separator(*p)) ++p;
  while (*p) {
    const char* start = p;
    bool quoted = false;
    while (*p) {
      if (quoted) {
        if (p[0] == '\\' && p[1] == '"') {
          p += 2;
          continue;
        }
        if (*p == '"') quoted = false;
      } else if (separator(*p)) {
        break;
      } else if (*p == '"') {
        quoted = true;
      }
      ++p;
    }
    std::string word(start, p);
    // Only a word beginning with a quote loses its first and last character: "\"b c\"" gives "b
    // c", while x"y z" is kept whole with its quotes.
    if (!word.empty() && word.front() == '"') word = word.size() >= 2 ? word.substr(1, word.size() - 2) : "";
    words.push_back(std::move(word));
    if (*p) ++p;  // exactly one separator
  }
  return words;
}

int script_run(const char* path, const char* args, const char* dir, std::string* error) {
  if (!path || !*path) return 1;
  std::string full = filIsAbs(path) ? std::string(path) : makeAbsolute(path);
  if (!kdbperl_get()) {
    if (error) *error = kdbperl_error();
    return 1;
  }
  std::vector<KperlCallArg> callArgs;
  // Perl receives the absolute path, mode 0, the directory or 0 when none, then one argument per
  // word of args.
  callArgs.push_back(KperlCallArg::Text(full));
  callArgs.push_back(KperlCallArg::Integer(0));
  callArgs.push_back(dir ? KperlCallArg::Text(dir) : KperlCallArg::Integer(0));
  for (std::string& word : kperlSplitArgs(args)) callArgs.push_back(KperlCallArg::Text(std::move(word)));
  // The working directory is restored here too: a script ended by Perl's
  // own exit leaves no Perl code to change it back.
  const std::string before = dir ? filCwd() : "";
  KperlCallOutcome outcome = kperlCall("Kenwise::Script::run", nullptr, callArgs, KperlCallContext::Discard);
  if (dir && filCwd() != before && ::chdir(before.c_str()) != 0) {
    // The directory has gone: nothing to go back to.
  }
  // With a positive exitStatus the path is put in front, as in "/x/s.pl: text"; otherwise Perl's
  // text is kept as it is.
  if (outcome.died && outcome.exitStatus > 0) outcome.error = full + ": " + outcome.error;
  if (outcome.died && error) *error = outcome.error;
  return outcome.died ? 1 : 0;
}

int runBuiltinScript(const char* path, const char* args, const char* dir, std::string* error) {
  if (!path || !*path) return 1;
  // A relative path is resolved against kperlModuleDir, not the current directory, and the result
  // is then made absolute.
  std::string full = filIsAbs(path) ? std::string(path) : makeAbsolute((kperlModuleDir() + "/" + path).c_str());
  return script_run(full.c_str(), args, dir, error);
}

std::optional<std::string> kperlLoadPackage(const char* path, std::string* error) {
  if (!kdbperl_get()) return std::nullopt;
  std::vector<KperlCallArg> args{KperlCallArg::Text(path ? path : ""), KperlCallArg::Integer(1),
                                 KperlCallArg::Integer(0)};
  KperlCallOutcome outcome = kperlCall("Kenwise::Script::run", nullptr, args, KperlCallContext::Scalar);
  if (outcome.died) {
    if (error) *error = outcome.error;
    return std::nullopt;
  }
  return outcome.value;
}

int kperlCallFunction(const char* package, const char* function, const Arg* arg,
                      std::optional<std::string>* result) {
  // Cleared first, so a failed call never leaves an earlier value behind.
  if (result) result->reset();
  if (!kdbperl_get()) return 1;
  std::string name = std::string(package ? package : "") + "::" + (function ? function : "");
  std::vector<KperlCallArg> args;
  addArg(args, arg);
  KperlCallOutcome outcome =
      kperlCall(name.c_str(), nullptr, args, result ? KperlCallContext::Scalar : KperlCallContext::Void);
  if (outcome.died) return 1;
  if (result) *result = outcome.value;
  return 0;
}

std::optional<std::string> kperlClassMethod(const char* package, const char* method, std::string* error) {
  if (!kdbperl_get()) return std::nullopt;
  std::vector<KperlCallArg> args{KperlCallArg::Text(package ? package : "")};
  KperlCallOutcome outcome = kperlCall(method, nullptr, args, KperlCallContext::Method);
  if (outcome.died) {
    if (error) *error = outcome.error;
    return std::nullopt;
  }
  return outcome.value;
}

SV* kperlEntityObject(KdbEntity* entity) {
  if (!kdbperl_get()) return nullptr;
  std::vector<KperlCallArg> args{KperlCallArg::Text("Kenwise::Ent"), KperlCallArg::Integer(kdbEntityId(entity))};
  SV* object = nullptr;
  // The new object comes back through the out-parameter, not outcome.value; if the call died, null
  // is returned.
  KperlCallOutcome outcome = kperlCall("new", &object, args, KperlCallContext::Method);
  if (outcome.died) return nullptr;
  return object;
}
