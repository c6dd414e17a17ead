/*
 * Carries values between native code and Perl for the object bridge. An Arg keeps every value as
 * texts plus a kind and converts the first text on demand. ObjectHandler makes a single ObjectRef
 * on first use; its constructor adds it to the live-object table and calls the class's new with
 * that handle, keeping the returned object. Call and ClassCall send calls to that object or class
 * and pass a die to report. Calls back from Perl reach Kenwise::Api::object, which finds the
 * ObjectRef by its handle, turns each argument into strings first, then builds Args and calls the
 * handler's handle.
 */
#include "kperl/kperl_arg.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kdb/model/kdb_ref.h"
#include "kperl/kperl.h"
#include "kperl/kperl_handles.h"
#include "kperl/perl_call.h"

#include "kperl/perl_embed.h"

// ---- Arg

Arg::Arg(Kind kind, std::vector<std::string> texts, int count)
    : kind_(kind), count_(count), texts_(std::move(texts)) {
  // List(0, ...) keeps count 0 but still holds one empty text, so AsText can always read front().
  if (texts_.empty()) texts_.emplace_back();
}

Arg Arg::List(int count, const char* const* texts) {
  std::vector<std::string> copies;
  // A null array or null element gives an empty text; a negative count copies nothing and records
  // count 0.
  for (int i = 0; i < count; ++i) copies.emplace_back(texts && texts[i] ? texts[i] : "");
  return Arg(Kind::List, std::move(copies), count > 0 ? count : 0);
}

Arg Arg::List(const std::vector<std::string>& texts) {
  return Arg(Kind::List, texts, static_cast<int>(texts.size()));
}

Arg Arg::Entity(KdbEntity* entity) { return EntityId(kdbEntityId(entity)); }

Arg Arg::EntityId(int id) { return Arg(Kind::Entity, {std::to_string(id)}, 1); }

Arg Arg::Real(double value) {
  char text[512];
  // "%f" always writes six decimals, for example 2.5 gives "2.500000", which AsReal reads back
  // with atof.
  std::snprintf(text, sizeof text, "%f", value);
  return Arg(Kind::Real, {text}, 1);
}

Arg Arg::Integer(int value) { return Arg(Kind::Integer, {std::to_string(value)}, 1); }

Arg Arg::Text(const char* text) { return Arg(Kind::Text, {text ? text : ""}, 1); }

int Arg::AsBool() const {
  const char* t = AsText();
  // Any other text, including the empty one, is 1; for example "no" gives 1.
  return strcasecmp(t, "off") == 0 || strcasecmp(t, "false") == 0 || strcasecmp(t, "0") == 0 ? 0 : 1;
}

// atoi reads only the leading digits: "12abc" gives 12, and text without digits gives 0.
int Arg::AsInt() const { return std::atoi(AsText()); }

double Arg::AsReal() const { return std::atof(AsText()); }

KdbEntity* Arg::AsEntity() const { return kdbLookupEntityById(AsInt()); }

// ---- ObjectHandler and ObjectRef

ObjectHandler::ObjectHandler(const char* className) : className_(className ? className : "") {}

ObjectHandler::~ObjectHandler() = default;

// The default handler answers every call with no results and returns 0.
int ObjectHandler::handle(const char*, const char*, int, const Arg*, std::vector<std::string>*) { return 0; }

void ObjectHandler::report(const char*) {}

ObjectRef* ObjectHandler::Ref() {
  // The object is made once; with an empty class name Ref stays null and Call and ClassCall return
  // 1.
  if (!ref_ && !className_.empty()) ref_ = std::make_unique<ObjectRef>(this, className_.c_str());
  return ref_.get();
}

ObjectRef::ObjectRef(ObjectHandler* handler, const char* className)
    : handler_(handler), className_(className), handle_(kperlHandleAdd(KperlHandleKind::Bridge, this)) {
  std::vector<KperlCallArg> args{KperlCallArg::Text(className_), KperlCallArg::Integer(handle_)};
  SV* object = nullptr;
  // With the class name as first argument this is Class->new(handle); a die goes to report, and
  // Call returns 1 later while object_ is null.
  KperlCallOutcome outcome = kperlCall("new", &object, args, KperlCallContext::Method);
  if (outcome.died) handler_->report(outcome.error.c_str());
  object_ = object;
}

ObjectRef::~ObjectRef() {
  // The handle is removed before the object is released, so a callback made while Perl frees the
  // object no longer finds this bridge.
  kperlHandleRemove(KperlHandleKind::Bridge, handle_);
  if (object_) {
    // kdbperl_get also makes the interpreter Perl's current context, which SvREFCNT_dec needs.
    if (PerlInterpreter* my_perl = kdbperl_get()) SvREFCNT_dec(static_cast<SV*>(object_));
  }
}

namespace {

// The one Perl value of a bridge call's argument.
KperlCallArg perlValue(const Arg* arg) {
  if (arg->kind() == Arg::Kind::Entity) {
    PerlInterpreter* my_perl = kdbperl_get();
    SV* ent = newSViv(arg->AsInt());
    // This is the shape xs_object reads back, a blessed reference to the id.
    return KperlCallArg::Value(sv_bless(newRV_noinc(ent), gv_stashpv("Kenwise::Ent", GV_ADD)));
  }
  // Other kinds send only their first text, so a list argument loses every text after the first.
  return KperlCallArg::Text(arg->AsText());
}

int bridgeCall(ObjectRef* ref, const char* method, std::vector<KperlCallArg>& args, std::string* result) {
  KperlCallOutcome outcome =
      kperlCall(method, nullptr, args, result ? KperlCallContext::Method : KperlCallContext::MethodVoid);
  if (outcome.died) {
    ref->handler()->report(outcome.error.c_str());
    return 1;
  }
  // A call that returned nothing gives the empty string.
  if (result) *result = outcome.value.value_or("");
  return 0;
}

}  // namespace

int ObjectHandler::Call(const char* method, std::string* result, const Arg* arg) {
  ObjectRef* ref = Ref();
  PerlInterpreter* my_perl = kdbperl_get();
  if (!ref || !my_perl || !ref->object_) return 1;
  // A new copy of the reference is passed, so object_'s own counted reference is not handed to the
  // call.
  std::vector<KperlCallArg> args{KperlCallArg::Value(newSVsv(static_cast<SV*>(ref->object_)))};
  if (arg) args.push_back(perlValue(arg));
  return bridgeCall(ref, method, args, result);
}

int ObjectHandler::ClassCall(const char* method, int count, const char* const* texts, std::string* result) {
  ObjectRef* ref = Ref();
  // Unlike Call, this works even when new failed, since only the class name is needed.
  if (!ref || !kdbperl_get()) return 1;
  std::vector<KperlCallArg> args{KperlCallArg::Text(ref->className())};
  for (int i = 0; i < count; ++i) args.push_back(KperlCallArg::Text(texts && texts[i] ? texts[i] : ""));
  return bridgeCall(ref, method, args, result);
}

// ---- Kenwise::Api::object

namespace {

// Argument kinds as the first pass records them.
constexpr char kEntity = 'e', kList = 'l', kText = 't';

// The call once every Perl value has been turned into plain strings: only
// here do native objects live, and nothing here can die.
std::vector<std::string> answerBridge(ObjectRef* ref, const char* object, const char* method, const char* kinds,
                                      AV* values, PerlInterpreter* my_perl) {
  std::vector<Arg> records;
  // av_len gives the last index, so n counts the values; kinds holds one letter for each, in the
  // same order.
  const SSize_t n = av_len(values) + 1;
  for (SSize_t i = 0; i < n; ++i) {
    SV* value = *av_fetch(values, i, 0);
    if (kinds[i] == kList) {
      // The letter 'l' is recorded only together with an array reference that xs_object made.
      AV* list = reinterpret_cast<AV*>(SvRV(value));
      std::vector<std::string> texts;
      for (SSize_t j = 0; j <= av_len(list); ++j) texts.emplace_back(SvPV_nolen(*av_fetch(list, j, 0)));
      records.push_back(Arg::List(texts));
    } else if (kinds[i] == kEntity) {
      records.push_back(Arg::EntityId(static_cast<int>(SvIV(value))));
    } else {
      records.push_back(Arg::Text(SvPV_nolen(value)));
    }
  }
  std::vector<std::string> results;
  // The handler's return value is ignored; only the entries in results go back to Perl.
  ref->handler()->handle(object, method, static_cast<int>(records.size()), records.data(), &results);
  return results;
}

void xs_object(pTHX_ CV*) {
  dXSARGS;
  // The handle, the object name and the method name are required.
  if (items < 3) Perl_croak(aTHX_ "%s", "not enough args to Kenwise::Api::object()");
  ObjectRef* ref = nullptr;
  if (SvROK(ST(0)))
    ref = static_cast<ObjectRef*>(kperlHandleFind(KperlHandleKind::Bridge, SvIV(SvRV(ST(0)))));
  if (!ref)
    Perl_croak(aTHX_ "%s", "Kenwise::Api::object: the first argument is not the handle of a live object bridge");
  // First every Perl value becomes plain strings (stringifying may run Perl
  // code that dies): mortal Perl values only, nothing native to unwind.
  const char* object = SvPV_nolen(ST(1));
  const char* method = SvPV_nolen(ST(2));
  // Both are mortal, so they are freed even when stringifying dies and croaks out of this
  // function.
  AV* values = reinterpret_cast<AV*>(sv_2mortal(reinterpret_cast<SV*>(newAV())));
  SV* kinds = sv_2mortal(newSVpvs(""));
  for (I32 i = 3; i < items; ++i) {
    SV* arg = ST(i);
    // sv_isa compares the package name exactly, so an object of a subclass takes the last branch
    // and passes its string.
    if (sv_isa(arg, "Kenwise::Ent")) {
      av_push(values, newSViv(SvIV(SvRV(arg))));
      sv_catpvn(kinds, &kEntity, 1);
    } else if (SvROK(arg) && SvTYPE(SvRV(arg)) == SVt_PVAV) {
      AV* source = reinterpret_cast<AV*>(SvRV(arg));
      AV* texts = newAV();
      for (SSize_t j = 0; j <= av_len(source); ++j) {
        SV** element = av_fetch(source, j, 0);
        STRLEN length = 0;
        // Missing or undefined elements become empty texts.
        const char* text = element && SvOK(*element) ? SvPV(*element, length) : "";
        av_push(texts, newSVpvn(text, length));
      }
      av_push(values, newRV_noinc(reinterpret_cast<SV*>(texts)));
      sv_catpvn(kinds, &kList, 1);
    } else {
      // A reference to a scalar gives the scalar's string; other references
      // (hashes, code) their own string.
      SV* source = SvROK(arg) && SvTYPE(SvRV(arg)) < SVt_PVAV ? SvRV(arg) : arg;
      STRLEN length = 0;
      // An undefined value becomes the empty text.
      const char* text = SvOK(source) ? SvPV(source, length) : "";
      av_push(values, newSVpvn(text, length));
      sv_catpvn(kinds, &kText, 1);
    }
  }
  std::vector<std::string> results = answerBridge(ref, object, method, SvPV_nolen(kinds), values, aTHX);
  // The stack is rewound to the arguments' start, so the results replace them as the return list.
  SP -= items;
  EXTEND(SP, static_cast<SSize_t>(results.size()));
  // An empty results vector returns an empty list.
  for (const std::string& text : results) PUSHs(sv_2mortal(newSVpvn(text.data(), text.size())));
  PUTBACK;
}

}  // namespace

// This must run while the interpreter starts, as kdbperl_init does, before any script calls
// Kenwise::Api::object.
void kperlRegisterObjectBridge(PerlInterpreter* my_perl) {
  newXS("Kenwise::Api::object", xs_object, "perl_kenwise");
}
