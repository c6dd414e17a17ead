/*
 * Implements the native functions of the Kenwise::Api package and the helpers that the other
 * function families share. Each xs_ function reads its arguments from the Perl stack, runs the
 * cancel check in most cases, and writes mortal results over the arguments. The runner, the editor
 * context and the document line arrays are shared through file-level state. register_api_xs must
 * run once per interpreter before scripts call anything, and it installs only the table entries
 * that have a native function.
 */
#include "kperl/perl_kenwise.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/script_runner.h"
#include "util/text/md5.h"
#include "util/system/vlthome.h"

#include "kperl/perl_api.h"

namespace {

// Set only through apiSetEditorContext; while it is null, every gui_ editor question answers
// undef.
ApiEditorContext* g_editor = nullptr;

// The shared document lines of doc_header, doc_tags and doc_footer, made on
// first use and kept for the life of the interpreter.
AV* g_docHeader = nullptr;
AV* g_docTags = nullptr;
AV* g_docFooter = nullptr;

// Dies through Perl_croak with the usage text when items is outside [least, most].
void checkCount(pTHX_ I32 items, I32 least, I32 most, const char* text) {
  apiCheckCount(aTHX_ items, least, most, text);
}

// One text result (a copy) in the first slot of the stack.
void returnText(pTHX_ SV** stackSlot, const char* text) { *stackSlot = sv_2mortal(newSVpv(text, 0)); }

// May be null when no runner is current; every caller checks before using it.
ScriptRunner* runner() { return ScriptRunner::Current(); }

// ---- Messages and progress

void xs_print(pTHX_ CV*) {
  // Print is the one message function that runs the cancel check before its count check, like most
  // others here.
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 1, 1, "Usage: Kenwise::Api::print(string)");
  const char* text = SvPV_nolen(ST(0));
  // With a runner the text goes to its Message; without one it goes to standard output, so a plain
  // interpreter still shows it.
  if (ScriptRunner* r = runner()) {
    r->Message(text);
  } else {
    std::printf("%s", text);
    std::fflush(stdout);  // in order with what Perl's own print writes
  }
  // Answers 1 whatever the output did.
  XSRETURN_IV(1);
}

void xs_gui_progress_bar(pTHX_ CV*) {
  dXSARGS;
  // Without a runner there is no display, so the function answers undef before any check or
  // argument is read.
  if (!runner()) XSRETURN_UNDEF;
  apiCancelCheck(aTHX);
  ScriptRunner* r = runner();
  // Set by apiCancelCheck when a cancel arrived while a display was open; the script learns of it
  // here as the answer 1. The count check comes after this branch, so a pending cancel is reported
  // even to a wrongly called progress_bar.
  if (r->cancelPending) {
    r->cancelPending = false;
    if (r->progressOpen) {
      r->Progress(-1.0, 0, nullptr);
      r->CancelTaken();
    }
    XSRETURN_IV(1);
  }
  checkCount(aTHX_ items, 1, 3, "Usage: Kenwise::Api::Gui::progress_bar(percent [,allow_cancel [,text]])");
  const double percent = SvNV(ST(0));
  const int allowCancel = items > 1 ? static_cast<int>(SvIV(ST(1))) : 0;
  const char* text = items > 2 ? SvPV_nolen(ST(2)) : nullptr;
  // A negative percent marks the display closed; for example -1 leaves progressOpen false, so a
  // later cancel dies at once in apiCancelCheck.
  r->progressOpen = percent >= 0;
  const int answer = r->Progress(percent, allowCancel, text);
  // A non-zero answer from the host means the user cancelled through this display; the cancel is
  // taken here and handed to the script as the return value.
  if (answer) {
    r->cancelPending = false;
    r->CancelTaken();
  }
  XSRETURN_IV(answer);
}

void xs_gui_disable_cancel(pTHX_ CV*) {
  dXSARGS;
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::Gui::disable_cancel()");
  // The count check runs first, so a wrong call dies even without a runner.
  if (!runner()) XSRETURN_UNDEF;
  runner()->DisableCancel();
  XSRETURN_EMPTY;
}

void xs_gui_flush(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::gui_flush()");
  if (!runner()) XSRETURN_UNDEF;
  runner()->Flush();
  XSRETURN_EMPTY;
}

void xs_gui_yield(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::gui_yield()");
  apiYield(aTHX);
  XSRETURN_EMPTY;
}

void xs_gui_script(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::gui_script()");
  // Undef both without a runner and when the runner has no script path.
  if (!runner() || !runner()->ScriptPath()) XSRETURN_UNDEF;
  returnText(aTHX_ &ST(0), runner()->ScriptPath());
  XSRETURN(1);
}

void xs_gui_db(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::gui_db()");
  // Answers undef when no database is open, otherwise a fixed non-zero integer.
  if (!kdbDbIsOpen()) XSRETURN_UNDEF;
  XSRETURN_IV(42);
}

// ---- The editor context

void xs_gui_active(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::gui_active()");
  // Reports only whether an editor context is installed, as 1 or 0.
  XSRETURN_IV(g_editor ? 1 : 0);
}

// The editor's number answers: undef without an editor.
void returnEditorNumber(pTHX_ I32 ax, I32 items, const char* usageText, int (*answer)(ApiEditorContext&)) {
  // XSRETURN sets the stack pointer from ax, so the caller's ax is passed in. Each caller has no
  // statement after this helper, and the helper's return ends the call.
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, usageText);
  // With no editor the answer is undef, not the context's default 0.
  if (!g_editor) XSRETURN_UNDEF;
  XSRETURN_IV(answer(*g_editor));
}

// Column, line, entity and file are all read through returnEditorNumber and differ only in the
// question asked.
void xs_gui_column(pTHX_ CV*) {
  dXSARGS;
  returnEditorNumber(aTHX_ ax, items, "Usage: Kenwise::Api::gui_column()",
                     [](ApiEditorContext& e) { return e.Column(); });
}

void xs_gui_line(pTHX_ CV*) {
  dXSARGS;
  returnEditorNumber(aTHX_ ax, items, "Usage: Kenwise::Api::gui_line()",
                     [](ApiEditorContext& e) { return e.Line(); });
}

void xs_gui_entity(pTHX_ CV*) {
  dXSARGS;
  returnEditorNumber(aTHX_ ax, items, "Usage: Kenwise::Api::gui_entity()",
                     [](ApiEditorContext& e) { return kdbEntityId(e.Entity()); });
}

void xs_gui_file(pTHX_ CV*) {
  dXSARGS;
  returnEditorNumber(aTHX_ ax, items, "Usage: Kenwise::Api::gui_file()",
                     [](ApiEditorContext& e) { return kdbEntityId(e.File()); });
}

// The editor's text answers: undef without an editor or without a text.
void returnEditorText(pTHX_ I32 ax, I32 items, const char* usageText,
                      const char* (ApiEditorContext::*question)()) {
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, usageText);
  // The member function pointer chooses which text is asked for. A null text (the default answer
  // of the base class) becomes undef, as does a missing editor.
  const char* text = g_editor ? (g_editor->*question)() : nullptr;
  if (!text) XSRETURN_UNDEF;
  returnText(aTHX_ &ST(0), text);
  XSRETURN(1);
}

void xs_gui_filename(pTHX_ CV*) {
  dXSARGS;
  returnEditorText(aTHX_ ax, items, "Usage: Kenwise::Api::gui_filename()", &ApiEditorContext::FileName);
}

void xs_gui_selection(pTHX_ CV*) {
  dXSARGS;
  returnEditorText(aTHX_ ax, items, "Usage: Kenwise::Api::gui_selection()", &ApiEditorContext::Selection);
}

void xs_gui_word(pTHX_ CV*) {
  dXSARGS;
  returnEditorText(aTHX_ ax, items, "Usage: Kenwise::Api::gui_word()", &ApiEditorContext::Word);
}

void xs_gui_open_files(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::gui_open_files()");
  // Without an editor the answer is undef; with one, an empty OpenFiles gives an empty list.
  if (!g_editor) XSRETURN_UNDEF;
  apiPushTexts(aTHX_ ax, items, g_editor->OpenFiles());
}

void xs_gui_do_command(pTHX_ CV*) {
  dXSARGS;
  // The editor test comes before the count check, so without an editor even a wrong call answers
  // undef instead of dying.
  if (!g_editor) XSRETURN_UNDEF;
  checkCount(aTHX_ items, 1, 2, "Usage: Kenwise::Api::Gui::do_command(cmd [,entity])");
  const char* command = SvPV_nolen(ST(0));
  KdbEntity* entity = nullptr;
  // The second argument counts only when it is blessed into Kenwise::Ent; its referenced scalar
  // holds the entity id. Any other value leaves the entity null.
  if (items > 1 && sv_isa(ST(1), "Kenwise::Ent")) entity = kdbLookupEntityById(static_cast<int>(SvIV(SvRV(ST(1)))));
  g_editor->DoCommand(command, entity);
  XSRETURN_EMPTY;
}

// ---- Documents and utilities

// Returns the array's lines; lines given after the database replace them.
void docLines(pTHX_ I32 ax, I32 items, AV** store, const char* usageText) {
  // Shared by doc_header, doc_tags and doc_footer, each with its own stored array.
  apiCancelCheck(aTHX);
  // At least the database argument is required; there is no upper limit on the lines.
  checkCount(aTHX_ items, 1, I32_MAX, usageText);
  // Created on first use, so a first call without lines returns an empty list.
  if (!*store) *store = newAV();
  (void)SvIV(ST(0));  // the database: any value
  AV* replacement = nullptr;
  // The new lines are copied before the stack is written. The results overwrite the argument slots
  // from ST(0) on, so copying later would read the old lines in place of the arguments.
  if (items > 1) {
    replacement = newAV();
    for (I32 i = 1; i < items; ++i) av_push(replacement, newSVsv(ST(i)));
  }
  AV* current = *store;
  // av_len gives the highest index, -1 for an empty array, so count is 0 then.
  const SSize_t count = av_len(current) + 1;
  // Points just below ST(0), so the pushes replace the arguments.
  SV** sp = PL_stack_base + ax - 1;
  EXTEND(SP, count);
  for (SSize_t i = 0; i < count; ++i) {
    SV** line = av_fetch(current, i, 0);
    // An empty slot in the array is returned as undef.
    PUSHs(sv_2mortal(line ? newSVsv(*line) : newSV(0)));
  }
  PUTBACK;
  // The old lines are returned before the array is replaced. For example, with a header of ("a"),
  // doc_header($db, "b", "c") returns ("a") and leaves the header as ("b", "c").
  if (replacement) {
    // The old array is released only after its lines were copied onto the stack.
    SvREFCNT_dec(reinterpret_cast<SV*>(current));
    *store = replacement;
  }
}

void xs_doc_header(pTHX_ CV*) {
  dXSARGS;
  docLines(aTHX_ ax, items, &g_docHeader, "Usage: Kenwise::Api::doc_header($db [, @array])");
}

void xs_doc_tags(pTHX_ CV*) {
  dXSARGS;
  docLines(aTHX_ ax, items, &g_docTags, "Usage: Kenwise::Api::doc_tags($db [, @array])");
}

void xs_doc_footer(pTHX_ CV*) {
  dXSARGS;
  docLines(aTHX_ ax, items, &g_docFooter, "Usage: Kenwise::Api::doc_footer($db [, @array])");
}

void xs_util_checksum(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 1, 2, "Usage: Kenwise::Util::checksum(text[,cksumlen])");
  const char* text = SvPV_nolen(ST(0));
  // The length defaults to 32 hex digits; a value of 0 or below, or above 32, is also treated as
  // 32.
  IV length = items > 1 ? SvIV(ST(1)) : 32;
  if (length <= 0 || length > 32) length = 32;
  char hex[33];
  // The digest is taken up to the text's first NUL byte, since the length comes from strlen.
  const Md5Digest digest = md5Digest(std::string_view(text, std::strlen(text)));
  static const char digits[] = "0123456789ABCDEF";
  // The 16 MD5 bytes become 32 uppercase hex digits, high nibble first, filling hex[0..31].
  for (size_t i = 0; i < digest.size(); ++i) {
    hex[2 * i] = digits[digest[i] >> 4];
    hex[2 * i + 1] = digits[digest[i] & 15];
  }
  // Truncates the digits; for example, cksumlen 8 keeps the first 8 of the 32.
  hex[length] = '\0';
  returnText(aTHX_ &ST(0), hex);
  XSRETURN(1);
}

void xs_version(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  checkCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::version");
  // The build number text comes from kdbBuildNumber, copied into a new mortal value.
  returnText(aTHX_ &ST(0), kdbBuildNumber());
  XSRETURN(1);
}

// ---- The package's functions in registration order. A function whose
// family is not part of this build has no native function yet.
struct ApiFunction {
  // The name without the "Kenwise::Api::" prefix.
  const char* name;
  // Null for a function that has no native function in this build; such an entry is listed but
  // never registered.
  KperlXsub xsub;
};

const std::vector<ApiFunction>& apiFunctions() {
  // Built on the first call and shared by the name list, the registration check and
  // register_api_xs. The entry order is the registration order.
  static const std::vector<ApiFunction> functions = {
      {"db_check_comm_assoc", xs_db_check_comm_assoc}, {"db_close", xs_db_close}, {"db_collections", xs_db_collections},
      {"db_collection_files", xs_db_collection_files}, {"db_collection_metric", xs_db_collection_metric}, {"db_collection_metrics", xs_db_collection_metrics},
      {"db_ents", xs_db_ents}, {"db_language", xs_db_language}, {"db_lastid", xs_db_lastid},
      {"db_lookup_uniquename", xs_db_lookup_uniquename}, {"db_metric", xs_db_metric}, {"db_metrics", xs_db_metrics},
      {"db_name", xs_db_name}, {"db_open", xs_db_open}, {"db_snapshots", xs_db_snapshots},
      {"db_switch", xs_db_switch}, {"doc_header", xs_doc_header}, {"doc_tags", xs_doc_tags},
      {"doc_footer", xs_doc_footer}, {"ent_comments", xs_ent_comments}, {"ent_draw", xs_ent_draw},
      {"ent_ents", xs_ent_ents}, {"ent_extname", xs_ent_extname}, {"ent_filerefs", xs_ent_filerefs},
      {"ent_freetext", xs_ent_freetext}, {"ent_hasref", xs_ent_hasref}, {"ent_ib", xs_ent_ib},
      {"ent_kind", xs_ent_kind}, {"ent_language", xs_ent_language}, {"ent_lexer", xs_ent_lexer},
      {"ent_lexer_test", xs_ent_lexer_test}, {"ent_library", xs_ent_library}, {"ent_longname", xs_ent_longname},
      {"ent_metric", xs_ent_metric}, {"ent_metrics", xs_ent_metrics}, {"ent_name", xs_ent_name},
      {"ent_overloads", xs_ent_overloads}, {"ent_parameters", xs_ent_parameters}, {"ent_parent", xs_ent_parent},
      {"ent_parsetime", xs_ent_parsetime}, {"ent_ref", xs_ent_ref}, {"ent_refs", xs_ent_refs},
      {"ent_relname", xs_ent_relname}, {"ent_simplename", xs_ent_simplename}, {"ent_type", xs_ent_type},
      {"ent_uniquename", xs_ent_uniquename}, {"ent_value", xs_ent_value}, {"graph_attr", xs_graph_attr},
      {"graph_default", xs_graph_default}, {"graph_destroy", xs_graph_destroy}, {"graph_edge", xs_graph_edge},
      {"graph_new", xs_graph_new}, {"graph_node", xs_graph_node}, {"graph_render", xs_graph_render},
      {"graph_subgraph", xs_graph_subgraph}, {"gui_active", xs_gui_active}, {"gui_column", xs_gui_column},
      {"gui_db", xs_gui_db}, {"gui_disable_cancel", xs_gui_disable_cancel}, {"gui_do_command", xs_gui_do_command},
      {"gui_entity", xs_gui_entity}, {"gui_file", xs_gui_file}, {"gui_filename", xs_gui_filename},
      {"gui_flush", xs_gui_flush}, {"gui_line", xs_gui_line}, {"gui_open_files", xs_gui_open_files},
      {"gui_progress_bar", xs_gui_progress_bar}, {"gui_script", xs_gui_script}, {"gui_selection", xs_gui_selection},
      {"gui_word", xs_gui_word}, {"gui_yield", xs_gui_yield}, {"lexeme_columnbegin", xs_lexeme_columnbegin},
      {"lexeme_columnend", xs_lexeme_columnend}, {"lexeme_destroy", xs_lexeme_destroy}, {"lexeme_entity", xs_lexeme_entity},
      {"lexeme_inactive", xs_lexeme_inactive}, {"lexeme_linebegin", xs_lexeme_linebegin}, {"lexeme_lineend", xs_lexeme_lineend},
      {"lexeme_new", xs_lexeme_new}, {"lexeme_next", xs_lexeme_next}, {"lexeme_previous", xs_lexeme_previous},
      {"lexeme_ref", xs_lexeme_ref}, {"lexeme_text", xs_lexeme_text}, {"lexeme_token", xs_lexeme_token},
      {"lexer_destroy", xs_lexer_destroy}, {"lexer_first", xs_lexer_first}, {"lexer_lexeme", xs_lexer_lexeme},
      {"lexer_lexemes", xs_lexer_lexemes}, {"lexer_lines", xs_lexer_lines}, {"kind_check", xs_kind_check},
      {"kind_inv", xs_kind_inv}, {"kind_list_entity", xs_kind_list_entity}, {"kind_list_reference", xs_kind_list_reference},
      {"kind_longname", xs_kind_longname}, {"kind_name", xs_kind_name}, {"metric_description", xs_metric_description},
      {"metric_list", xs_metric_list}, {"print", xs_print}, {"project_lookup", xs_project_lookup},
      {"ref_column", xs_ref_column}, {"ref_destroy", xs_ref_destroy}, {"ref_ent", xs_ref_ent},
      {"ref_file", xs_ref_file}, {"ref_kind", xs_ref_kind}, {"ref_line", xs_ref_line},
      {"ref_scope", xs_ref_scope}, {"util_checksum", xs_util_checksum}, {"version", xs_version},
      {"visio_draw", xs_visio_draw}, {"visio_quit", xs_visio_quit},
  };
  // The same vector is returned on every call.
  return functions;
}

}  // namespace

// ---- Conventions shared by the families

void apiUsage(pTHX_ const char* text) { Perl_croak(aTHX_ "%s", text); }

void apiCheckCount(pTHX_ I32 items, I32 least, I32 most, const char* text) {
  // The bounds are inclusive; for example, least 1 and most 2 accept one or two arguments.
  if (items < least || items > most) apiUsage(aTHX_ text);
}

IV apiInt(pTHX_ SV* value) { return SvIV(value); }

// An undefined value becomes the empty string instead of being stringified.
const char* apiString(pTHX_ SV* value) { return SvOK(value) ? SvPV_nolen(value) : ""; }

// The scalar is read as an entity id; the lookup decides what an unknown id yields.
KdbEntity* apiEntity(pTHX_ SV* value) { return kdbLookupEntityById(static_cast<int>(SvIV(value))); }

void* apiHandle(pTHX_ SV* value, KperlHandleKind kind, const char* function) {
  const IV handle = SvIV(value);
  // A handle of 0 stands for no object and gives null without dying; any other value must be a
  // live handle of the asked kind.
  if (handle == 0) return nullptr;
  void* object = kperlHandleFind(kind, static_cast<KperlHandle>(handle));
  if (!object)
    Perl_croak(aTHX_ "Kenwise::Api::%s: %" IVdf " is not a live %s handle", function, handle,
               kperlHandleKindName(kind));
  return object;
}

IV apiObjectHandle(pTHX_ SV* object) {
  // Answers 0 for anything that is not a reference, and for a reference to undef or to another
  // reference; otherwise it answers the referenced integer.
  if (!object || !SvROK(object)) return 0;
  SV* inner = SvRV(object);
  return SvOK(inner) && !SvROK(inner) ? SvIV(inner) : 0;
}

// A null text becomes undef, not an empty string.
SV* apiText(pTHX_ const char* text) { return text ? sv_2mortal(newSVpv(text, 0)) : &PL_sv_undef; }

void apiPushTexts(pTHX_ I32 ax, I32 items, const std::vector<std::string>& texts) {
  // The stack pointer is set at the last argument, then moved back by items, so the pushed texts
  // replace the arguments from ST(0) on.
  SV** sp = PL_stack_base + ax - 1 + items;
  SP -= items;
  EXTEND(SP, static_cast<SSize_t>(texts.size()));
  // newSVpvn copies by length, so a text containing NUL bytes is kept whole.
  for (const std::string& text : texts) PUSHs(sv_2mortal(newSVpvn(text.data(), text.size())));
  PUTBACK;
}

void apiPushInts(pTHX_ I32 ax, I32 items, const std::vector<IV>& values) {
  SV** sp = PL_stack_base + ax - 1 + items;
  SP -= items;
  EXTEND(SP, static_cast<SSize_t>(values.size()));
  for (IV value : values) PUSHs(sv_2mortal(newSViv(value)));
  PUTBACK;
}

namespace {

// Reference, lexer and lexeme handles point into the database: they are
// released before it closes, so that a script never reaches freed entities.
class HandleReleaser : public Kdb::Observer {
 public:
  // References go first, then lexers and lexemes, so that no script-visible handle keeps pointing
  // into the closing database.
  void DbClosing() override {
    apiReleaseReferences();
    apiReleaseLexers();
  }
};

}  // namespace

void apiCancelCheck(PerlInterpreter* my_perl) {
  ScriptRunner* r = runner();
  // A cancel that is already pending is not delivered again until gui_progress_bar clears it.
  if (!r || r->cancelPending) return;
  if (!r->CancelRequested()) return;
  r->cancelPending = true;
  // With no progress display open, the cancel is delivered at once as a die; the message ends in a
  // newline, so Perl adds no location.
  if (!r->progressOpen) Perl_croak(aTHX_ "%s", "Canceled by user\n");
  // With a display open, the display is closed and the cancel waits for the script's next
  // gui_progress_bar.
  r->Progress(-1.0, 0, nullptr);
  r->CancelTaken();
}

void apiYield(PerlInterpreter* my_perl) {
  // Events are processed first, so a cancel the user gave during them is seen by the check that
  // follows.
  if (ScriptRunner* r = runner()) r->Yield();
  apiCancelCheck(my_perl);
}

ApiEditorContext* apiSetEditorContext(ApiEditorContext* context) {
  // Returning the previous context lets a caller put it back after a nested install.
  ApiEditorContext* previous = g_editor;
  g_editor = context;
  return previous;
}

ApiEditorContext* apiEditorContext() { return g_editor; }

const std::vector<const char*>& apiFunctionNames() {
  // Built once from the function table, so the pointers stay valid for the life of the process.
  static const std::vector<const char*> names = [] {
    std::vector<const char*> n;
    for (const ApiFunction& f : apiFunctions()) n.push_back(f.name);
    return n;
  }();
  return names;
}

bool apiFunctionRegistered(const char* name) {
  for (const ApiFunction& f : apiFunctions())
    if (std::strcmp(f.name, name) == 0) return f.xsub != nullptr;
  return false;
}

void register_api_xs(PerlInterpreter* my_perl) {
  // The home directory is looked up from the program path, or from "kperl" when Perl has none,
  // before any function can need it.
  vlthomeInitArgv0(PL_origargv && PL_origargv[0] ? PL_origargv[0] : "kperl");
  // Made once and kept for the life of the process, as the interpreter is.
  static HandleReleaser* releaser = new HandleReleaser;
  (void)releaser;
  // Only entries with a native function become Perl subs.
  for (const ApiFunction& f : apiFunctions()) {
    if (!f.xsub) continue;
    std::string name = std::string("Kenwise::Api::") + f.name;
    // The text "perl_kenwise" is the file name Perl records for each sub.
    newXS(name.c_str(), f.xsub, "perl_kenwise");
  }
}
