// Code checks: plug-in scripts of the kind "Anomaly" describe a check that
// declares options, says which entities, files and languages it applies to
// and, when run on a host, examines the host's current entity or file and
// reports warnings.
//
// A check's script reaches its host through the Perl package
// Kenwise::Anomaly, whose functions are methods of the check object that
// init and check receive (the plug-in's package inherits from
// Kenwise::Anomaly). That object is a handle of the live-object table for
// the one call that received it; kept and used later, it dies with a clear
// message.
//
// No program of the system runs checks; a host (an editor, a test) derives
// from AnomalyHost.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct KdbEntity;
struct KdbLexer;
struct KdbReference;
struct interpreter;
typedef struct interpreter PerlInterpreter;
class AnomalyCheck;

enum AnomalyOptionKind : int {
  ANOMALY_OPTION_NONE = 0,
  ANOMALY_OPTION_BOOLEAN = 1,
  ANOMALY_OPTION_ENUM = 2,
  ANOMALY_OPTION_INTEGER = 3,
  ANOMALY_OPTION_REAL = 4,
  ANOMALY_OPTION_STRING = 5,
};

// Whoever runs a check: what it examines, and where its findings go.
class AnomalyHost {
 public:
  AnomalyHost() = default;
  virtual ~AnomalyHost() = default;
  AnomalyHost(const AnomalyHost&) = delete;
  AnomalyHost& operator=(const AnomalyHost&) = delete;

  virtual KdbEntity* Entity() { return nullptr; }
  virtual KdbEntity* File() { return nullptr; }
  // The lexer of the current file; the caller takes a counted reference to
  // it (kdbLexerCopy), the host keeps its own.
  virtual KdbLexer* Lexer() { return nullptr; }
  // The references of the current file and of the current entity; they
  // stay the host's (the script gets copies).
  virtual std::vector<KdbReference*> FileReferences() { return {}; }
  virtual std::vector<KdbReference*> EntityReferences() { return {}; }
  // A check's script died (its Perl error text).
  virtual void ScriptError(const char* /*text*/) {}
  // A finding: entity and file may be null, line and column -1 when not
  // given.
  virtual void Warn(const char* text, KdbEntity* entity, KdbEntity* file, int line, int column) = 0;

  // The check running on this host; null when idle.
  AnomalyCheck* check() const { return check_; }

 private:
  friend class AnomalyCheck;
  AnomalyCheck* check_ = nullptr;
};

struct AnomalyOption {
  AnomalyOptionKind kind = ANOMALY_OPTION_NONE;
  std::string name;
  bool boolean = false;
  long long integer = 0;
  double real = 0.0;
  std::string text;                  // a string option's value, an enumeration's choice
  std::vector<std::string> choices;  // an enumeration's choices
};

class AnomalyCheck {
 public:
  // A check of the plug-in's package: asks its description and tests, then
  // runs its init (whose failure is ignored).
  AnomalyCheck(std::string package, std::string name, std::string description);
  AnomalyCheck(const AnomalyCheck&) = delete;
  AnomalyCheck& operator=(const AnomalyCheck&) = delete;

  // Runs the check's method check on the host; a script error goes to the
  // host. 0 when it ran without dying, 1 otherwise.
  int Run(AnomalyHost& host);
  // While a check runs on the host: calls its package's abort.
  static void Abort(AnomalyHost& host);

  const std::string& package() const { return package_; }
  const std::string& name() const { return name_; }
  const std::string& description() const { return description_; }
  const std::string& detailedDescription() const { return detailed_; }
  int testEntity() const { return testEntity_; }
  int testFile() const { return testFile_; }
  int testGlobal() const { return testGlobal_; }
  // 1 when the check applies to the language bit (KdbLanguage), else 0.
  int testLanguage(int language) const { return (languages_ & language) ? 1 : 0; }
  int languageMask() const { return languages_; }

  // Options: each access answers 0, or 1 (changing nothing) when there is
  // no option of that name and kind. Names compare without regard to case.
  AnomalyOptionKind optionKind(const char* name) const;
  std::vector<std::string> optionNames() const;
  int getBoolean(const char* name, int* value) const;
  int setBoolean(const char* name, int value);
  int getInteger(const char* name, long long* value) const;
  int setInteger(const char* name, long long value);
  int getReal(const char* name, double* value) const;
  int setReal(const char* name, double value);
  int getString(const char* name, std::string* value) const;
  int setString(const char* name, const char* value);
  // The current choice and the choices (either may be null).
  int getEnum(const char* name, std::string* value, std::vector<std::string>* choices) const;
  // Only to one of the choices, compared exactly.
  int setEnum(const char* name, const char* value);

  // Appends an option; a second definition of a name keeps the first (a
  // check that defines its options each run keeps the values set since).
  void define(AnomalyOption option);
  const AnomalyOption* option(const char* name) const;

 private:
  AnomalyOption* find(const char* name, AnomalyOptionKind kind);
  const AnomalyOption* find(const char* name, AnomalyOptionKind kind) const;
  // Calls the method on a new check object of the package with the host (or
  // none); the outcome's error text when the call died.
  bool callMethod(const char* method, AnomalyHost* host, std::string* error);

  std::string package_;
  std::string name_;
  std::string description_;
  std::string detailed_;
  int testEntity_ = 0;
  int testFile_ = 0;
  int testGlobal_ = 0;
  int languages_ = 0;
  std::vector<AnomalyOption> options_;
};

// A check for every active, unshadowed plug-in of the kind or base
// "Anomaly", one per name (compared without regard to case; the first in
// the catalogue's order is kept), sorted by name without regard to case.
std::vector<std::unique_ptr<AnomalyCheck>> anomalyChecks();

// Registers the functions of Kenwise::Anomaly; called once per interpreter
// while it starts.
void register_anomaly_xs(PerlInterpreter* my_perl);
