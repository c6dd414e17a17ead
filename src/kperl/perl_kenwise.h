// The Kenwise::Api package: the native functions through which scripts read
// the current database and talk to their host, and the conventions they
// share.
//
// Every object crosses into Perl as one integer scalar: a database as any
// value (the functions work on the one current database), an entity as its
// 1-based id, a kind as its id, a metric as its name; references, lexers,
// lexemes and graphs as handles of the live-object table (kperl_handles.h),
// where an unknown, destroyed or wrong-kind value dies with a message that
// names the function. Text results are copied into new mortal Perl values;
// an empty list is returned as an empty list. A wrong argument count dies
// with the function's usage text.
//
// Before most functions run, apiCancelCheck delivers a cancellation that the
// current runner asks for; the long queries first let the host process its
// events (apiYield).
#pragma once

#include <string>
#include <vector>

struct KdbEntity;
struct interpreter;
typedef struct interpreter PerlInterpreter;

// Registers the package's functions under "Kenwise::Api::<name>" in their
// fixed order; called once per interpreter while it starts. Makes sure the
// home directory has been looked up first.
void register_api_xs(PerlInterpreter* my_perl);

// The names of the package's functions in registration order (110), and
// whether the name is registered in this build.
const std::vector<const char*>& apiFunctionNames();
bool apiFunctionRegistered(const char* name);

// The cancel check: with a current runner that is not already cancelling
// and whose CancelRequested answers non-zero, marks the cancellation and
// either dies with "Canceled by user\n" (no progress display open) or closes
// the display and lets the script learn of it from its next
// gui_progress_bar. Must be called with no native object alive in the
// caller's frame (it may leave it through Perl's die).
void apiCancelCheck(PerlInterpreter* my_perl);
// Lets the current runner's host process its events, then the cancel check.
void apiYield(PerlInterpreter* my_perl);

// What a host with a source editor tells scripts about what the user is
// looking at. No program of the system installs one; the defaults answer
// nothing.
class ApiEditorContext {
 public:
  virtual ~ApiEditorContext() = default;
  virtual int Column() { return 0; }
  virtual KdbEntity* Entity() { return nullptr; }
  virtual KdbEntity* File() { return nullptr; }
  virtual const char* FileName() { return nullptr; }
  virtual int Line() { return 0; }
  virtual const char* Selection() { return nullptr; }
  virtual const char* Word() { return nullptr; }
  virtual void DoCommand(const char* /*command*/, KdbEntity* /*entity*/) {}
  // The names of the open files.
  virtual std::vector<std::string> OpenFiles() { return {}; }
};

// Installs the editor context (or none); returns the previous one.
ApiEditorContext* apiSetEditorContext(ApiEditorContext* context);
ApiEditorContext* apiEditorContext();
