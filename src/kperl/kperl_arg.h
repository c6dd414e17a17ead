// Argument records and the object bridge.
//
// An Arg carries one value from native code to Perl (and back): a kind and
// one or more texts, with conversions to what the native side needs.
//
// The object bridge: an ObjectHandler with a Perl class name has a Perl
// object of that class made for it (its ObjectRef), calls the object's
// methods (Call) and the class's methods (ClassCall), and answers the calls
// that the Perl object makes back through Kenwise::Api::object(handle,
// object name, method name, arguments...). The class's new receives the
// bridge's handle as an integer (a handle of the live-object table, see
// kperl_handles.h) and calls back with a reference to it as first argument.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct KdbEntity;
struct interpreter;
typedef struct interpreter PerlInterpreter;

class Arg {
 public:
  enum class Kind { List = 0, Entity = 1, Real = 2, Integer = 3, Text = 4 };

  // A list of count texts (an empty list holds one empty text).
  static Arg List(int count, const char* const* texts);
  static Arg List(const std::vector<std::string>& texts);
  // An entity: its 1-based id ("0" for none).
  static Arg Entity(KdbEntity* entity);
  static Arg EntityId(int id);
  static Arg Real(double value);     // "%f"
  static Arg Integer(int value);     // "%d"
  static Arg Text(const char* text); // a copy; null gives the empty text

  Kind kind() const { return kind_; }
  int count() const { return count_; }
  const std::string& text(int index) const { return texts_.at(static_cast<size_t>(index)); }

  // Conversions of the first text.
  int AsBool() const;  // 0 for "off", "false" and "0" (any case), else 1
  int AsInt() const;   // its leading decimal value
  double AsReal() const;
  KdbEntity* AsEntity() const;  // the entity of that id; null when none
  const char* AsText() const { return texts_.front().c_str(); }

 private:
  Arg(Kind kind, std::vector<std::string> texts, int count);
  Kind kind_;
  int count_;
  std::vector<std::string> texts_;  // never empty
};

class ObjectRef;

class ObjectHandler {
 public:
  // With a class name the handler's Perl object is made on first use (so the
  // derived class's report hears a failure); without one it has none and
  // every call returns 1.
  explicit ObjectHandler(const char* className = nullptr);
  virtual ~ObjectHandler();
  ObjectHandler(const ObjectHandler&) = delete;
  ObjectHandler& operator=(const ObjectHandler&) = delete;

  // A call from the Perl object: fills results and returns their number.
  virtual int handle(const char* object, const char* method, int count, const Arg* args,
                     std::vector<std::string>* results);
  // A Perl error of making the object or of a call.
  virtual void report(const char* error);

  // object->method(argument): an entity argument becomes a Kenwise::Ent
  // object, any other the string of its first text. With result, in scalar
  // context: the returned string (empty when nothing came back). 0 on
  // success, 1 when the call died, there is no object or no interpreter.
  int Call(const char* method, std::string* result, const Arg* arg);
  // class->method(texts...), the same way.
  int ClassCall(const char* method, int count, const char* const* texts, std::string* result);

  // The Perl object's bridge, made when needed; null without a class name.
  ObjectRef* Ref();

 private:
  std::string className_;
  std::unique_ptr<ObjectRef> ref_;
};

// The Perl side of the bridge, one per handler with a class.
class ObjectRef {
 public:
  ObjectRef(ObjectHandler* handler, const char* className);
  ~ObjectRef();
  ObjectRef(const ObjectRef&) = delete;
  ObjectRef& operator=(const ObjectRef&) = delete;

  ObjectHandler* handler() const { return handler_; }
  const std::string& className() const { return className_; }
  long long handle() const { return handle_; }
  bool HasObject() const { return object_ != nullptr; }

 private:
  friend class ObjectHandler;
  ObjectHandler* handler_;
  std::string className_;
  long long handle_;
  void* object_ = nullptr;  // the Perl object (SV*), one counted reference
};

// Registers Kenwise::Api::object (the interpreter's start calls this).
void kperlRegisterObjectBridge(PerlInterpreter* my_perl);
