// Script runners and the calls from native code into Perl.
//
// A script talks back to whoever started it through the current
// ScriptRunner: messages, progress, cancellation, a graph of the host. The
// starter derives its runner from ScriptRunner, makes it current for the run
// (SetCurrent, or Run which does that itself) and restores the previous one.
//
// Every call into Perl runs under G_EVAL: a script that dies, fails to
// compile or calls exit never unwinds through native code; its error text
// becomes the call's failure result and the interpreter stays usable.
#pragma once

#include <optional>
#include <string>
#include <vector>

class Arg;
struct KdbEntity;
struct sv;
typedef struct sv SV;
namespace Graph::Gv {
class Graph;
}

class ScriptRunner {
 public:
  ScriptRunner() = default;
  virtual ~ScriptRunner() = default;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Asked before most Kenwise::Api functions: non-zero when the host wants
  // the script to stop.
  virtual int CancelRequested() { return 0; }
  virtual void DisableCancel() {}
  virtual void Flush() {}
  // The host's graph, which a script's graph_new without a file name draws
  // into; null: the script makes a graph of its own.
  virtual ::Graph::Gv::Graph* Graph() { return nullptr; }
  virtual void Message(const char* /*text*/) {}
  // Shows progress; percent -1 with no text closes the display. Non-zero:
  // the user cancelled.
  virtual int Progress(double /*percent*/, int /*allowCancel*/, const char* /*text*/) { return 0; }
  // A cancellation has been delivered to the script.
  virtual void CancelTaken() {}
  // Lets the host process its window events.
  virtual void Yield() {}

  // Makes runner (or none) current; returns the previous one.
  static ScriptRunner* SetCurrent(ScriptRunner* runner);
  static ScriptRunner* Current();

  // Runs the script with this runner current, in the process's current
  // directory, with the words of args as its arguments: 0 when it ran
  // without dying, 1 otherwise (error, when given, receives Perl's text).
  int Run(const char* path, const char* args, std::string* error);

  // The script started by Run, null otherwise.
  const char* ScriptPath() const { return scriptPath_; }

  // The cancel protocol's flags (see apiCancelCheck, gui_progress_bar).
  bool cancelPending = false;
  bool progressOpen = false;

 private:
  const char* scriptPath_ = nullptr;
};

// Runs a script through Kenwise::Script::run (mode 0): the path is made
// absolute against the current directory; dir, when given, is the working
// directory during the run; args is split into words (kperlSplitArgs).
// 0 when the script ran without dying; 1 otherwise, also for an empty path
// or no interpreter. On failure error, when given, receives the error text.
int script_run(const char* path, const char* args, const char* dir, std::string* error);

// script_run for a script of the installation: a relative path names a
// script below <home>/bin/Perl/VLT.
int runBuiltinScript(const char* path, const char* args, const char* dir, std::string* error);

// The words of an argument text: separated by one blank or tab each (so two
// separators give an empty word), double quotes group (a backslash before a
// quote stays in the group) and are taken off a word that begins with one;
// backslashes are kept.
std::vector<std::string> kperlSplitArgs(const char* text);

// Loads a script (Kenwise::Script::run mode 1) and returns the package it
// defines; nothing on failure (error, when given, receives the text) or when
// there is no interpreter.
std::optional<std::string> kperlLoadPackage(const char* path, std::string* error);

// Calls package::function with one argument made from arg (an entity as a
// Kenwise::Ent object, any other record as the string of its first text), or
// none. With result, in scalar context: the returned value's string, nothing
// when none came back; without, in void context. 0 on success, 1 when the
// function died or there is no interpreter.
int kperlCallFunction(const char* package, const char* function, const Arg* arg,
                      std::optional<std::string>* result);

// Calls package->method() in scalar context: the returned string; nothing
// when the method died (error receives the text), returned nothing, or there
// is no interpreter.
std::optional<std::string> kperlClassMethod(const char* package, const char* method,
                                            std::string* error);

// A new Perl value holding Kenwise::Ent->new(id) for the entity; null when
// that fails or there is no interpreter. The caller owns one reference.
SV* kperlEntityObject(KdbEntity* entity);
