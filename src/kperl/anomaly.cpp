// Code checks and the Perl package Kenwise::Anomaly.
#include "kperl/anomaly.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_lexer.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/kperl.h"
#include "kperl/kperl_arg.h"
#include "kperl/perl_call.h"
#include "kperl/plugin_catalog.h"
#include "kperl/script_runner.h"
#include "util/text/nocase.h"
#include "util/text/str.h"

#include "kperl/perl_api.h"

namespace {

// The catalogue kind name that anomalyChecks passes to pluginList when it collects the plug-ins.
constexpr const char* kAnomalyKind = "Anomaly";

// What a check object stands for while init or check runs: the check and
// the host running it (none during init).
struct CheckCall {
  // This is the check whose options the define_* and option functions read and change; it is set
  // for both the init and check calls.
  AnomalyCheck* check = nullptr;
  AnomalyHost* host = nullptr;
};

// The integer answer of a package function; 0 when it is missing, dies or
// answers nothing.
int packageInt(const std::string& package, const char* function, const Arg* arg) {
  // The answer stays empty when the call fails, so a missing function and a die both fall through
  // to the 0 answer.
  std::optional<std::string> answer;
  if (kperlCallFunction(package.c_str(), function, arg, &answer) != 0 || !answer) return 0;
  // atoi turns a non-numeric answer into 0, so an answer of "yes" counts as false while "1" or "2"
  // count as true.
  return std::atoi(answer->c_str());
}

}  // namespace

// ---- checks

AnomalyCheck::AnomalyCheck(std::string package, std::string name, std::string description)
    : package_(std::move(package)), name_(std::move(name)), description_(std::move(description)) {
  // When the package has no detailed_description or the call dies, the answer stays empty and
  // detailed_ stays empty too.
  std::optional<std::string> detailed;
  if (kperlCallFunction(package_.c_str(), "detailed_description", nullptr, &detailed) == 0 && detailed)
    detailed_ = *detailed;
  // Each test flag holds whatever integer the package function answers, or 0 when the function is
  // absent.
  testEntity_ = packageInt(package_, "test_entity", nullptr);
  testFile_ = packageInt(package_, "test_file", nullptr);
  testGlobal_ = packageInt(package_, "test_global", nullptr);
  // Each pair holds a language bit and the name handed to test_language. Every bit whose call
  // answers nonzero is or-ed into languages_, so a package answering 1 only for "C" and "Java"
  // ends with KDB_LANG_C | KDB_LANG_JAVA.
  static const std::pair<int, const char*> kLanguages[] = {
      {KDB_LANG_ADA, "Ada"},    {KDB_LANG_C, "C"},           {KDB_LANG_FORTRAN, "Fortran"}, {KDB_LANG_JAVA, "Java"},
      {KDB_LANG_JOVIAL, "Jovial"}, {KDB_LANG_PASCAL, "Pascal"}, {KDB_LANG_PLM, "Plm"},
  };
  for (const auto& [bit, language] : kLanguages) {
    const Arg arg = Arg::Text(language);
    if (packageInt(package_, "test_language", &arg) != 0) languages_ |= bit;
  }
  // init runs after the tests are read and has no host. Its error text is discarded, and the check
  // is kept either way.
  std::string ignored;
  callMethod("init", nullptr, &ignored);
}

bool AnomalyCheck::callMethod(const char* method, AnomalyHost* host, std::string* error) {
  // Without an interpreter, no handle is made and the interpreter's error text becomes the
  // failure.
  PerlInterpreter* my_perl = kdbperl_get();
  if (!my_perl) {
    *error = kdbperl_error();
    return false;
  }
  // The handle stores the address of this stack object, so it is valid only until this method
  // returns. On the Perl side, callOf resolves the handle back to it.
  CheckCall call{this, host};
  const KperlHandle handle = kperlHandleAdd(KperlHandleKind::Check, &call);
  // The object is a reference to the handle's integer, blessed into the plug-in's package. Method
  // lookup therefore reaches the package's own init or check as well as the inherited
  // Kenwise::Anomaly functions.
  std::vector<KperlCallArg> args{KperlCallArg::Value(sv_setref_iv(newSV(0), package_.c_str(), static_cast<IV>(handle)))};
  KperlCallOutcome outcome = kperlCall(method, nullptr, args, KperlCallContext::MethodVoid);
  // The object may outlive the call in the script; its handle does not.
  kperlHandleRemove(KperlHandleKind::Check, handle);
  if (!outcome.died) return true;
  *error = outcome.error.empty() ? std::string(method) + " failed" : outcome.error;
  return false;
}

int AnomalyCheck::Run(AnomalyHost& host) {
  // Saving and restoring the previous check lets a Run nested on the same host hand check() back
  // to the outer check afterwards. During the call, check() answers this, which Abort relies on.
  AnomalyCheck* previous = host.check_;
  host.check_ = this;
  std::string error;
  const bool ran = callMethod("check", &host, &error);
  host.check_ = previous;
  // The error goes to the host only after check_ is restored, so ScriptError sees the host as it
  // was before the run.
  if (!ran) host.ScriptError(error.c_str());
  return ran ? 0 : 1;
}

void AnomalyCheck::Abort(AnomalyHost& host) {
  // Does nothing when the host is idle. Otherwise it calls the running check's package function
  // abort with no arguments and ignores the outcome.
  if (AnomalyCheck* running = host.check()) kperlCallFunction(running->package_.c_str(), "abort", nullptr, nullptr);
}

// ---- options

const AnomalyOption* AnomalyCheck::find(const char* name, AnomalyOptionKind kind) const {
  // define refuses a second name that matches without regard to case, so the first match is the
  // only one. A match of another kind answers null instead of searching further.
  if (!name) return nullptr;
  for (const AnomalyOption& option : options_)
    if (strICmp(option.name.c_str(), name) == 0) return option.kind == kind ? &option : nullptr;
  return nullptr;
}

AnomalyOption* AnomalyCheck::find(const char* name, AnomalyOptionKind kind) {
  // Reuses the const lookup and drops the const, which holds because this object is non-const
  // here.
  return const_cast<AnomalyOption*>(std::as_const(*this).find(name, kind));
}

const AnomalyOption* AnomalyCheck::option(const char* name) const {
  if (!name) return nullptr;
  for (const AnomalyOption& option : options_)
    if (strICmp(option.name.c_str(), name) == 0) return &option;
  return nullptr;
}

void AnomalyCheck::define(AnomalyOption option) {
  // If a name is already present, in any case and of any kind, the existing option and its value
  // are left untouched.
  if (this->option(option.name.c_str())) return;
  options_.push_back(std::move(option));
}

AnomalyOptionKind AnomalyCheck::optionKind(const char* name) const {
  const AnomalyOption* found = option(name);
  return found ? found->kind : ANOMALY_OPTION_NONE;
}

std::vector<std::string> AnomalyCheck::optionNames() const {
  std::vector<std::string> names;
  // Names come out in the order the options were defined, not sorted.
  for (const AnomalyOption& option : options_) names.push_back(option.name);
  return names;
}

int AnomalyCheck::getBoolean(const char* name, int* value) const {
  const AnomalyOption* found = find(name, ANOMALY_OPTION_BOOLEAN);
  // Answering 1 for an absent name or a different kind lets callers probe for an option. A null
  // value still answers 0 when the option exists.
  if (!found) return 1;
  if (value) *value = found->boolean ? 1 : 0;
  return 0;
}

int AnomalyCheck::setBoolean(const char* name, int value) {
  AnomalyOption* found = find(name, ANOMALY_OPTION_BOOLEAN);
  if (!found) return 1;
  // Any nonzero value stores true, so setting 2 reads back as 1.
  found->boolean = value != 0;
  return 0;
}

int AnomalyCheck::getInteger(const char* name, long long* value) const {
  const AnomalyOption* found = find(name, ANOMALY_OPTION_INTEGER);
  if (!found) return 1;
  if (value) *value = found->integer;
  return 0;
}

int AnomalyCheck::setInteger(const char* name, long long value) {
  AnomalyOption* found = find(name, ANOMALY_OPTION_INTEGER);
  if (!found) return 1;
  found->integer = value;
  return 0;
}

int AnomalyCheck::getReal(const char* name, double* value) const {
  const AnomalyOption* found = find(name, ANOMALY_OPTION_REAL);
  if (!found) return 1;
  if (value) *value = found->real;
  return 0;
}

int AnomalyCheck::setReal(const char* name, double value) {
  AnomalyOption* found = find(name, ANOMALY_OPTION_REAL);
  if (!found) return 1;
  found->real = value;
  return 0;
}

int AnomalyCheck::getString(const char* name, std::string* value) const {
  const AnomalyOption* found = find(name, ANOMALY_OPTION_STRING);
  if (!found) return 1;
  if (value) *value = found->text;
  return 0;
}

int AnomalyCheck::setString(const char* name, const char* value) {
  AnomalyOption* found = find(name, ANOMALY_OPTION_STRING);
  if (!found) return 1;
  // A null value stores the empty text.
  found->text = value ? value : "";
  return 0;
}

int AnomalyCheck::getEnum(const char* name, std::string* value, std::vector<std::string>* choices) const {
  const AnomalyOption* found = find(name, ANOMALY_OPTION_ENUM);
  if (!found) return 1;
  if (value) *value = found->text;
  if (choices) *choices = found->choices;
  return 0;
}

int AnomalyCheck::setEnum(const char* name, const char* value) {
  AnomalyOption* found = find(name, ANOMALY_OPTION_ENUM);
  // A null value is refused in the same way as an unknown name.
  if (!found || !value) return 1;
  // Choices compare case-sensitively. With choices "Low" and "High", setting "high" answers 1 and
  // keeps the current choice.
  if (std::find(found->choices.begin(), found->choices.end(), value) == found->choices.end()) return 1;
  found->text = value;
  return 0;
}

// ---- listing

std::vector<std::unique_ptr<AnomalyCheck>> anomalyChecks() {
  // Making a check runs its scripts, which may list plug-ins themselves:
  // keep what the listing said first.
  std::vector<std::tuple<std::string, std::string, std::string>> plugins;  // package, name, description
  // The catalogue answers a null-terminated array, or null, in which case the loop does not run.
  // Entries without a package or a name are skipped, and a missing description becomes empty text.
  for (PluginHandle* const* plugin = pluginList(kAnomalyKind, 0, 0, nullptr); plugin && *plugin; ++plugin) {
    if (!(*plugin)->Package() || !(*plugin)->Name()) continue;
    plugins.emplace_back((*plugin)->Package(), (*plugin)->Name(),
                         (*plugin)->Description() ? (*plugin)->Description() : "");
  }
  // Names compare without regard to case, so of "Foo" and "foo" only the first in catalogue order
  // gets a check.
  std::set<std::string, NoCaseLess> names;
  std::vector<std::unique_ptr<AnomalyCheck>> checks;
  for (auto& [package, name, description] : plugins) {
    if (!names.insert(name).second) continue;
    // Constructing each check calls the package's test functions and its init straight away.
    checks.push_back(std::make_unique<AnomalyCheck>(std::move(package), std::move(name), std::move(description)));
  }
  // A stable sort keeps catalogue order among names that compare equal.
  std::stable_sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) {
    return strICmp(a->name().c_str(), b->name().c_str()) < 0;
  });
  return checks;
}

// ---- Kenwise::Anomaly

namespace {

// The call behind a method's object; dies when the object's call is over.
CheckCall* callOf(pTHX_ SV* object, const char* function) {
  // The object's integer is the handle that callMethod registered. Once that call has returned,
  // the handle is gone and the lookup answers null.
  auto* call = static_cast<CheckCall*>(
      kperlHandleFind(KperlHandleKind::Check, static_cast<KperlHandle>(apiObjectHandle(aTHX_ object))));
  if (!call)
    Perl_croak(aTHX_ "Kenwise::Anomaly::%s: the check object is no longer valid (it lives only during the init or "
               "check call that received it)",
               function);
  return call;
}

// True only for a reference blessed into Kenwise::Ent or a class derived from it.
bool isEntity(pTHX_ SV* value) { return value && SvROK(value) && sv_derived_from(value, "Kenwise::Ent"); }

// Reads the entity id from the referenced scalar, so the value must first pass isEntity.
KdbEntity* entityOf(pTHX_ SV* value) { return kdbLookupEntityById(static_cast<int>(SvIV(SvRV(value)))); }

// A new mortal object of the class holding the integer; undef for 0.
SV* object(pTHX_ const char* className, IV value) {
  // The undef answer is the shared undef scalar, not a new mortal one.
  return value ? sv_2mortal(sv_setref_iv(newSV(0), className, value)) : &PL_sv_undef;
}

#define ANOMALY_XS(name) void xs_anomaly_##name(pTHX_ CV*)

ANOMALY_XS(db) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 1, "Usage: db()");
  // Called only to reject an object whose call has ended; its result is not used.
  callOf(aTHX_ ST(0), "db");
  ST(0) = object(aTHX_ "Kenwise::Db", 42);
  XSRETURN(1);
}

// Appends an option of a kind whose value is one scalar.
void defineScalar(pTHX_ I32 ax, I32 items, AnomalyOptionKind kind, const char* function, const char* usageText) {
  // Requires exactly three stack items: the object, the option name and the default.
  apiCheckCount(aTHX_ items, 3, 3, usageText);
  CheckCall* call = callOf(aTHX_ ST(0), function);
  const char* name = apiString(aTHX_ ST(1));
  SV* value = ST(2);
  // Only the slot matching the kind is read from the value; the others stay zero or empty. For
  // example, define_real_option("limit", 2.5) gives real 2.5, integer 0, boolean false and empty
  // text.
  const IV integer = kind == ANOMALY_OPTION_BOOLEAN || kind == ANOMALY_OPTION_INTEGER ? SvIV(value) : 0;
  const NV real = kind == ANOMALY_OPTION_REAL ? SvNV(value) : 0;
  const char* text = kind == ANOMALY_OPTION_STRING ? apiString(aTHX_ value) : "";
  AnomalyOption option;
  option.kind = kind;
  option.name = name;
  // For a boolean option, any nonzero default is true, so a default of 7 becomes true.
  option.boolean = integer != 0;
  option.integer = static_cast<long long>(integer);
  option.real = static_cast<double>(real);
  option.text = text;
  // If the name already exists, this default is dropped and the earlier value stays.
  call->check->define(std::move(option));
}

ANOMALY_XS(define_boolean_option) {
  dXSARGS;
  defineScalar(aTHX_ ax, items, ANOMALY_OPTION_BOOLEAN, "define_boolean_option",
               "Usage: define_boolean_option(name,default)");
  XSRETURN_UNDEF;
}

ANOMALY_XS(define_integer_option) {
  dXSARGS;
  defineScalar(aTHX_ ax, items, ANOMALY_OPTION_INTEGER, "define_integer_option",
               "Usage: define_integer_option(name,default)");
  XSRETURN_UNDEF;
}

ANOMALY_XS(define_real_option) {
  dXSARGS;
  defineScalar(aTHX_ ax, items, ANOMALY_OPTION_REAL, "define_real_option", "Usage: define_real_option(name,default)");
  XSRETURN_UNDEF;
}

ANOMALY_XS(define_string_option) {
  dXSARGS;
  defineScalar(aTHX_ ax, items, ANOMALY_OPTION_STRING, "define_string_option",
               "Usage: define_string_option(name,default)");
  XSRETURN_UNDEF;
}

ANOMALY_XS(define_enum_option) {
  dXSARGS;
  // The fourth item must be an array reference; a plain list in its place is a usage error.
  if (items != 4 || !SvROK(ST(3)) || SvTYPE(SvRV(ST(3))) != SVt_PVAV)
    apiUsage(aTHX_ "Usage: define_enum_option(name,default,@choices)");
  CheckCall* call = callOf(aTHX_ ST(0), "define_enum_option");
  const char* name = apiString(aTHX_ ST(1));
  const char* value = apiString(aTHX_ ST(2));
  // The choices' texts are read into a Perl array first, so that nothing
  // after them can die.
  AV* list = reinterpret_cast<AV*>(SvRV(ST(3)));
  AV* texts = reinterpret_cast<AV*>(sv_2mortal(reinterpret_cast<SV*>(newAV())));
  // av_len answers the last index, hence the <=. A hole in the array becomes empty text.
  for (SSize_t i = 0; i <= av_len(list); ++i) {
    SV** item = av_fetch(list, i, 0);
    av_push(texts, newSVpv(item ? apiString(aTHX_ *item) : "", 0));
  }
  AnomalyOption option;
  option.kind = ANOMALY_OPTION_ENUM;
  option.name = name;
  // The default is stored as given and is not checked against the choices.
  option.text = value;
  // Each element here was made by newSVpv, so it holds a string buffer that SvPVX can read
  // directly.
  for (SSize_t i = 0; i <= av_len(texts); ++i) option.choices.emplace_back(SvPVX(*av_fetch(texts, i, 0)));
  call->check->define(std::move(option));
  XSRETURN_UNDEF;
}

// The host's current entity or file as a Kenwise::Ent object.
void returnHostEntity(pTHX_ I32 ax, I32 items, const char* function, const char* usageText,
                      KdbEntity* (AnomalyHost::*which)()) {
  apiCheckCount(aTHX_ items, 1, 1, usageText);
  CheckCall* call = callOf(aTHX_ ST(0), function);
  // During init the call has no host, so the entity asked for is null.
  KdbEntity* entity = call->host ? (call->host->*which)() : nullptr;
  ST(0) = object(aTHX_ "Kenwise::Ent", kdbEntityId(entity));
  XSRETURN(1);
}

ANOMALY_XS(entity) {
  dXSARGS;
  returnHostEntity(aTHX_ ax, items, "entity", "Usage: entity()", &AnomalyHost::Entity);
}

ANOMALY_XS(file) {
  dXSARGS;
  returnHostEntity(aTHX_ ax, items, "file", "Usage: file()", &AnomalyHost::File);
}

// The host's references (of the file or of the entity), filtered when any
// argument is given, as Kenwise::Ref objects; undef when there are none.
void returnHostReferences(pTHX_ I32 ax, I32 items, const char* function, const char* usageText,
                          std::vector<KdbReference*> (AnomalyHost::*which)()) {
  // Accepts one to four items: the object, then the optional reference kinds, entity kinds and
  // unique flag, in that order.
  apiCheckCount(aTHX_ items, 1, 4, usageText);
  CheckCall* call = callOf(aTHX_ ST(0), function);
  const char* refKinds = items > 1 ? apiString(aTHX_ ST(1)) : nullptr;
  const char* entityKinds = items > 2 ? apiString(aTHX_ ST(2)) : nullptr;
  const int unique = items > 3 ? static_cast<int>(SvIV(ST(3))) : 0;
  std::vector<IV> handles;
  {
    // Without a host, as during init, the list starts empty and the answer is undef.
    std::vector<KdbReference*> all = call->host ? (call->host->*which)() : std::vector<KdbReference*>();
    // apiReferencesFiltered reads a null-terminated array, hence the trailing null.
    all.push_back(nullptr);
    bool noKinds = false;
    KdbReference** kept = apiReferencesFiltered(all.data(), refKinds, entityKinds, unique, &noKinds);
    for (KdbReference** p = kept; p && *p; ++p) handles.push_back(apiReferenceHandle(*p));  // the handle owns it
    // Only the filtered array is freed; each reference in it now belongs to its handle.
    kdbReferenceFree(kept);
  }
  // An empty result answers a single undef rather than an empty list.
  if (handles.empty()) {
    ST(0) = &PL_sv_undef;
    XSRETURN(1);
  }
  // Resets the stack pointer to just below the first argument, so the pushes overwrite the
  // arguments from ST(0) on; three references become ST(0) to ST(2).
  SV** sp = PL_stack_base + ax - 1;
  EXTEND(SP, static_cast<SSize_t>(handles.size()));
  for (IV handle : handles) PUSHs(object(aTHX_ "Kenwise::Ref", handle));
  PUTBACK;
}

ANOMALY_XS(filerefs) {
  dXSARGS;
  returnHostReferences(aTHX_ ax, items, "filerefs", "Usage: filerefs([refkind [,entkind [,unique]]])",
                       &AnomalyHost::FileReferences);
}

ANOMALY_XS(refs) {
  dXSARGS;
  returnHostReferences(aTHX_ ax, items, "refs", "Usage: refs([refkind [,entkind [,unique]]])",
                       &AnomalyHost::EntityReferences);
}

ANOMALY_XS(lexer) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 1, "Usage: lexer()");
  CheckCall* call = callOf(aTHX_ ST(0), "lexer");
  KdbLexer* lexer = call->host ? call->host->Lexer() : nullptr;
  // The script gets its own counted copy of the lexer, so the host's reference is unaffected. With
  // no lexer, the handle is made from null.
  ST(0) = object(aTHX_ "Kenwise::Lexer", apiLexerHandle(lexer ? kdbLexerCopy(lexer) : nullptr));
  XSRETURN(1);
}

ANOMALY_XS(option) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 2, 2, "Usage: option(name)");
  CheckCall* call = callOf(aTHX_ ST(0), "option");
  // An unknown name answers undef. Enumerations and strings both answer their current text.
  const AnomalyOption* option = call->check->option(apiString(aTHX_ ST(1)));
  if (!option) XSRETURN_UNDEF;
  switch (option->kind) {
    case ANOMALY_OPTION_BOOLEAN: XSRETURN_IV(option->boolean ? 1 : 0);
    case ANOMALY_OPTION_INTEGER: XSRETURN_IV(static_cast<IV>(option->integer));
    case ANOMALY_OPTION_REAL: XSRETURN_NV(static_cast<NV>(option->real));
    case ANOMALY_OPTION_ENUM:
    case ANOMALY_OPTION_STRING:
      ST(0) = apiText(aTHX_ option->text.c_str());
      XSRETURN(1);
    case ANOMALY_OPTION_NONE: break;
  }
  XSRETURN_UNDEF;
}

// warn(text), warn(text, entity), warn(text, file, line [, column [, entity]]).
ANOMALY_XS(warn) {
  dXSARGS;
  static const char* const kUsage = "Usage: warn(text [,file,line,column] [,entity])";
  // Accepts two to six items, counting the object. Any third item and any sixth item must be a
  // Kenwise::Ent object.
  apiCheckCount(aTHX_ items, 2, 6, kUsage);
  if (items > 2 && !isEntity(aTHX_ ST(2))) apiUsage(aTHX_ kUsage);
  if (items > 5 && !isEntity(aTHX_ ST(5))) apiUsage(aTHX_ kUsage);
  CheckCall* call = callOf(aTHX_ ST(0), "warn");
  const char* text = apiString(aTHX_ ST(1));
  KdbEntity* entity = nullptr;
  KdbEntity* file = nullptr;
  int line = -1;
  int column = -1;
  // With one extra argument, that argument is the entity; with two or more, the first is the file
  // and the second the line. warn("x", $file, 12) sets the column to 0, while warn("x") passes
  // line and column as -1.
  if (items == 3) {
    entity = entityOf(aTHX_ ST(2));
  } else if (items > 3) {
    file = entityOf(aTHX_ ST(2));
    line = static_cast<int>(SvIV(ST(3)));
    column = items > 4 ? static_cast<int>(SvIV(ST(4))) : 0;
    if (items > 5) entity = entityOf(aTHX_ ST(5));
  }
  // With no host, as during init, the warning is dropped.
  if (call->host) call->host->Warn(text, entity, file, line, column);
  XSRETURN_UNDEF;
}

}  // namespace

void register_anomaly_xs(PerlInterpreter* my_perl) {
  static const struct {
    const char* name;
    KperlXsub function;
  } functions[] = {
      {"Kenwise::Anomaly::db", xs_anomaly_db},
      {"Kenwise::Anomaly::define_boolean_option", xs_anomaly_define_boolean_option},
      {"Kenwise::Anomaly::define_enum_option", xs_anomaly_define_enum_option},
      {"Kenwise::Anomaly::define_integer_option", xs_anomaly_define_integer_option},
      {"Kenwise::Anomaly::define_real_option", xs_anomaly_define_real_option},
      {"Kenwise::Anomaly::define_string_option", xs_anomaly_define_string_option},
      {"Kenwise::Anomaly::entity", xs_anomaly_entity},
      {"Kenwise::Anomaly::file", xs_anomaly_file},
      {"Kenwise::Anomaly::filerefs", xs_anomaly_filerefs},
      {"Kenwise::Anomaly::lexer", xs_anomaly_lexer},
      {"Kenwise::Anomaly::option", xs_anomaly_option},
      {"Kenwise::Anomaly::refs", xs_anomaly_refs},
      {"Kenwise::Anomaly::warn", xs_anomaly_warn},
  };
  // Each function is bound under its full package name, with this source file recorded as the
  // XSUB's file.
  for (const auto& f : functions) newXS(f.name, f.function, __FILE__);
}
