// One call from native code into Perl, in the frame every caller uses: get
// the interpreter, open a scope and a temporaries frame, push the arguments
// as mortal values, call with G_EVAL, test Perl's error variable by Perl's
// truth rules (an error text "0" is no error), copy out the result, free the
// temporaries and close the scope. Perl's output handles are flushed after
// the outermost call.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct sv;
typedef struct sv SV;

// One argument: a text, an integer, or a Perl value whose reference the call
// takes over.
struct KperlCallArg {
  enum class Type { Text, Integer, Value } type;
  std::string text;
  long long integer = 0;
  SV* value = nullptr;

  static KperlCallArg Text(std::string t) { return {Type::Text, std::move(t), 0, nullptr}; }
  static KperlCallArg Integer(long long i) { return {Type::Integer, {}, i, nullptr}; }
  static KperlCallArg Value(SV* v) { return {Type::Value, {}, 0, v}; }
};

enum class KperlCallContext {
  Void,     // a function, no result
  Discard,  // a function in scalar context, its result discarded
  Scalar,   // a function, one result
  Method,   // a method (the first argument is the invocant), one result
  MethodVoid,  // a method, no result
};

struct KperlCallOutcome {
  bool died = false;
  std::string error;                 // Perl's error text when died
  std::optional<std::string> value;  // the string of the returned value
  int exitStatus = -1;               // the status when Perl's own exit ended the call
};

// Calls the function or method; with object, a returned object is also
// handed out as a new copy (the caller owns one reference), null otherwise.
// No interpreter: died, with the start's error text.
KperlCallOutcome kperlCall(const char* name, SV** object, std::vector<KperlCallArg>& args,
                           KperlCallContext context);
