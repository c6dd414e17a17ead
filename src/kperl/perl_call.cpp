#include "kperl/perl_call.h"

#include <string>

#include "kperl/kperl.h"

#include "kperl/perl_embed.h"

namespace {
int g_depth = 0;  // calls into Perl in progress (native -> Perl -> native -> Perl)
}

KperlCallOutcome kperlCall(const char* name, SV** object, std::vector<KperlCallArg>& args,
                           KperlCallContext context) {
  KperlCallOutcome outcome;
  if (object) *object = nullptr;
  PerlInterpreter* my_perl = kdbperl_get();
  if (!my_perl) {
    for (KperlCallArg& arg : args)
      if (arg.value) arg.value = nullptr;  // no interpreter: nothing to release it to
    outcome.died = true;
    outcome.error = kdbperl_error();
    return outcome;
  }
  ++g_depth;
  dSP;
  // Where the stacks stand before the call (to restore them after an exit).
  const SSize_t oldSp = SP - PL_stack_base;
  const I32 oldScope = PL_scopestack_ix;
  const SSize_t oldMark = PL_markstack_ptr - PL_markstack;
  ENTER;
  SAVETMPS;
  PUSHMARK(SP);
  EXTEND(SP, static_cast<SSize_t>(args.size()));
  for (KperlCallArg& arg : args) {
    switch (arg.type) {
      case KperlCallArg::Type::Text:
        PUSHs(sv_2mortal(newSVpvn(arg.text.data(), arg.text.size())));
        break;
      case KperlCallArg::Type::Integer:
        PUSHs(sv_2mortal(newSViv(static_cast<IV>(arg.integer))));
        break;
      case KperlCallArg::Type::Value:
        PUSHs(arg.value ? sv_2mortal(arg.value) : &PL_sv_undef);
        arg.value = nullptr;
        break;
    }
  }
  PUTBACK;
  // Locals read after the exit catch below (a longjmp target) are volatile.
  volatile I32 flags = G_EVAL;
  switch (context) {
    case KperlCallContext::Void:
    case KperlCallContext::MethodVoid: flags = flags | G_VOID; break;
    case KperlCallContext::Discard: flags = flags | G_SCALAR | G_DISCARD; break;
    case KperlCallContext::Scalar:
    case KperlCallContext::Method: flags = flags | G_SCALAR; break;
  }
  volatile const bool method = context == KperlCallContext::Method || context == KperlCallContext::MethodVoid;
  volatile I32 count = 0;
  int exitStatus = -1;
  if (g_depth == 1) {
    // Perl's exit (CORE::exit, which the module's exit override does not
    // reach) unwinds every Perl frame and jumps to the outermost catch,
    // which would end the process: catch it here and make it this call's
    // failure. Perl has already left every scope of the call.
    dJMPENV;
    int jumped = 0;
    JMPENV_PUSH(jumped);
    if (jumped == 0) count = method ? call_method(name, flags) : call_pv(name, flags);
    JMPENV_POP;
    if (jumped != 0) {
      exitStatus = jumped == 2 ? static_cast<int>(STATUS_EXIT) : 1;
      while (PL_scopestack_ix > oldScope) LEAVE;
      PL_stack_sp = PL_stack_base + oldSp;
      PL_markstack_ptr = PL_markstack + oldMark;
      PL_curstash = PL_defstash;
      FREETMPS;
      --g_depth;
      kperlFlush();
      outcome.exitStatus = exitStatus;
      if (exitStatus != 0) {
        outcome.died = true;
        outcome.error = "exit status " + std::to_string(exitStatus) + "\n";
      }
      return outcome;
    }
  } else {
    count = method ? call_method(name, flags) : call_pv(name, flags);
  }
  SPAGAIN;
  if (SvTRUE(ERRSV)) {
    outcome.died = true;
    outcome.error = SvPV_nolen(ERRSV);
  } else if (count > 0 && (context == KperlCallContext::Scalar || context == KperlCallContext::Method)) {
    SV* result = *SP;
    if (SvOK(result)) {  // undef: nothing came back
      STRLEN length = 0;
      const char* text = SvPV(result, length);
      outcome.value = std::string(text, length);
    }
    if (object && sv_isobject(result)) *object = newSVsv(result);
  }
  if (!(flags & G_DISCARD)) SP -= count;
  PUTBACK;
  FREETMPS;
  LEAVE;
  if (--g_depth == 0) kperlFlush();
  return outcome;
}
