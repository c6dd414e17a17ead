// Kenwise::Api: lexers of stored files and their lexemes.
//
// A lexer handed to a script is a stream record here: the lexer, its handle,
// and one live handle per lexeme the script has been given (the same lexeme
// always gets the same handle). lexeme_new and lexeme_destroy add and remove
// holders of the stream. lexer_destroy deletes the lexer; a stream that is
// still held stays readable until its last holder lets go, and then (or at
// once, when nothing holds it) every lexeme handle of it stops being live.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kdb/model/kdb_lexer.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/perl_api.h"

namespace {

// Declared ahead so that LexemeEntry can point back to the stream it belongs to.
struct Stream;

// The object a lexeme handle stands for: the handle table is given the entry's address, not the
// lexeme's, so lexeme functions can reach the stream and its hold counts.
struct LexemeEntry {
  Stream* stream = nullptr;
  KdbLexeme* lexeme = nullptr;
  // 0 until lexemeHandle registers the entry; after that, the nonzero value is reused for every
  // later request for the same lexeme.
  KperlHandle handle = 0;
  int holds = 0;  // lexeme_new calls not yet matched by lexeme_destroy
};

// The object a lexer handle stands for; streams() owns it, keyed by its own address.
struct Stream {
  KdbLexer* lexer = nullptr;  // null once lexer_destroy deleted it
  KperlHandle handle = 0;
  // The sum of the holds of its entries; dropStream runs only when this is 0 and lexer is null.
  int holds = 0;  // over all lexemes
  // The map is node based, so inserting more lexemes never moves an entry whose address the handle
  // table holds.
  std::unordered_map<KdbLexeme*, LexemeEntry> lexemes;  // stable entries
};

// Built on first use; each key is the owned Stream's own address, so a stream can be erased by the
// pointer a handle gives back.
std::unordered_map<Stream*, std::unique_ptr<Stream>>& streams() {
  static std::unordered_map<Stream*, std::unique_ptr<Stream>> all;
  return all;
}

// Forgets a stream whose lexer is gone and which nothing holds.
void dropStream(Stream* stream) {
  // The handles are removed before the erase, which destroys the Stream together with every entry
  // those handles point at.
  for (auto& [lexeme, entry] : stream->lexemes) kperlHandleRemove(KperlHandleKind::Lexeme, entry.handle);
  streams().erase(stream);
}

// A null lexeme gives 0. operator[] makes an empty entry the first time a lexeme is seen, and its
// handle of 0 marks it for registering, so the same lexeme always gets the same handle.
IV lexemeHandle(Stream* stream, KdbLexeme* lexeme) {
  if (!lexeme) return 0;
  LexemeEntry& entry = stream->lexemes[lexeme];
  if (!entry.handle) {
    entry.stream = stream;
    entry.lexeme = lexeme;
    entry.handle = kperlHandleAdd(KperlHandleKind::Lexeme, &entry);
  }
  return static_cast<IV>(entry.handle);
}

// Only these three statuses have names; any other gives null, which ent_lexer answers as "0" and
// ent_lexer_test answers as undef.
const char* lexerStatusText(int status) {
  switch (status) {
    case 19: return "FileModified";
    case 20: return "FileUnreadable";
    case 21: return "UnsupportedLanguage";
    default: return nullptr;
  }
}

// The stream of a lexer function's first argument after the count check;
// null for the handle 0.
Stream* lexerArg(pTHX_ I32 items, I32 least, I32 most, SV* value, const char* function, const char* usageText) {
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, least, most, usageText);
  return static_cast<Stream*>(apiHandle(aTHX_ value, KperlHandleKind::Lexer, function));
}

// The lexeme of a lexeme function's one argument; null for the handle 0.
LexemeEntry* lexemeArg(pTHX_ I32 items, SV* value, const char* function, const char* usageText) {
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 1, usageText);
  return static_cast<LexemeEntry*>(apiHandle(aTHX_ value, KperlHandleKind::Lexeme, function));
}

KdbLexeme* lexemeOf(const LexemeEntry* entry) { return entry ? entry->lexeme : nullptr; }

// A neighbour for lexeme_next and lexeme_previous: undef at either end and
// for the end-of-file lexeme.
void returnNeighbour(pTHX_ I32 ax, LexemeEntry* entry, KdbLexeme* neighbour) {
  // The neighbour's handle is made in the given lexeme's stream, so it lives and goes with that
  // stream.
  if (!entry || !neighbour || kdbLexemeToken(neighbour) == 0) XSRETURN_UNDEF;
  XSRETURN_IV(lexemeHandle(entry->stream, neighbour));
}

}  // namespace

// For every stream, each hold not matched by lexeme_destroy is released once, and then a lexer
// that lexer_destroy has not deleted is deleted. Clearing the map frees every Stream and entry,
// which is why all lexer and lexeme handles are removed afterwards.
void apiReleaseLexers() {
  for (auto& [key, stream] : streams()) {
    for (auto& [lexeme, entry] : stream->lexemes)
      for (; entry.holds > 0; --entry.holds) kdbLexemeRelease(entry.lexeme);
    if (stream->lexer) kdbLexerDelete(stream->lexer);
  }
  streams().clear();
  kperlHandleRemoveAll(KperlHandleKind::Lexer);
  kperlHandleRemoveAll(KperlHandleKind::Lexeme);
}

IV apiLexerHandle(KdbLexer* lexer) {
  // A null lexer gets the handle 0 and no stream.
  if (!lexer) return 0;
  auto stream = std::make_unique<Stream>();
  stream->lexer = lexer;
  stream->handle = kperlHandleAdd(KperlHandleKind::Lexer, stream.get());
  // The handle and the key are read before the move below leaves stream empty; from then on the
  // map owns the Stream.
  const IV handle = static_cast<IV>(stream->handle);
  Stream* key = stream.get();
  streams().emplace(key, std::move(stream));
  return handle;
}

void xs_ent_lexer(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 4,
                "Usage: Kenwise::Api::ent_lexer(entity [,$lookup_ents [,$tabstop [,$show_inactive]]] )");
  KdbEntity* entity = apiEntity(aTHX_ ST(0));
  // Defaults: lookupEnts 1, tabStop 8, showInactive 1.
  const int lookupEnts = items > 1 ? static_cast<int>(apiInt(aTHX_ ST(1))) : 1;
  int tabStop = items > 2 ? static_cast<int>(apiInt(aTHX_ ST(2))) : 8;
  // A tab stop of 0 or below becomes 1, so -4 gives 1.
  if (tabStop <= 0) tabStop = 1;
  const int showInactive = items > 3 ? static_cast<int>(apiInt(aTHX_ ST(3))) : 1;
  apiYield(aTHX);
  KdbLexer* lexer = nullptr;
  const int status = kdbLexerNew(entity, lookupEnts, &lexer, tabStop, showInactive);
  const IV handle = apiLexerHandle(lexer);
  const char* text = lexerStatusText(status);
  // Two answers are pushed by hand: SP is moved back over the arguments, room is made for two
  // values, and PUTBACK hands Perl the handle (0 when kdbLexerNew made no lexer) and the status
  // name, or "0" for a status without a name.
  SP -= items;
  EXTEND(SP, 2);
  PUSHs(sv_2mortal(newSViv(handle)));
  PUSHs(sv_2mortal(newSVpv(text ? text : "0", 0)));
  PUTBACK;
}

void xs_ent_lexer_test(pTHX_ CV*) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 1, "Usage: Kenwise::Api::ent_lexer_test(entity)");
  const char* text = lexerStatusText(kdbLexerCheck(apiEntity(aTHX_ ST(0))));
  ST(0) = apiText(aTHX_ text);
  XSRETURN(1);
}

void xs_lexer_destroy(pTHX_ CV*) {
  dXSARGS;
  Stream* stream = lexerArg(aTHX_ items, 1, 1, ST(0), "lexer_destroy", "Usage: Kenwise::Api::lexer_destroy(lexer)");
  if (stream) {
    // The lexer handle is removed first, so no later call can find the stream through it.
    kperlHandleRemove(KperlHandleKind::Lexer, stream->handle);
    kdbLexerDelete(stream->lexer);
    stream->lexer = nullptr;
    // While lexemes are still held, the stream stays without its lexer until lexeme_destroy
    // releases the last hold.
    if (stream->holds == 0) dropStream(stream);
  }
  XSRETURN_EMPTY;
}

void xs_lexer_lines(pTHX_ CV*) {
  dXSARGS;
  Stream* stream = lexerArg(aTHX_ items, 1, 1, ST(0), "lexer_lines", "Usage: Kenwise::Api::lexer_lines(lexer)");
  XSRETURN_IV(stream ? kdbLexerLines(stream->lexer) : 0);
}

void xs_lexer_first(pTHX_ CV*) {
  dXSARGS;
  Stream* stream = lexerArg(aTHX_ items, 1, 1, ST(0), "lexer_first", "Usage: Kenwise::Api::lexer_first(lexer)");
  // 0 for the handle 0; otherwise the first lexeme's handle, which is also 0 when the lexer has no
  // first lexeme.
  XSRETURN_IV(stream ? lexemeHandle(stream, kdbLexerFirst(stream->lexer)) : 0);
}

void xs_lexer_lexeme(pTHX_ CV*) {
  dXSARGS;
  Stream* stream =
      lexerArg(aTHX_ items, 3, 3, ST(0), "lexer_lexeme", "Usage: Kenwise::Api::lexer_lexeme(lexer,line,column)");
  const int line = static_cast<int>(apiInt(aTHX_ ST(1)));
  const int column = static_cast<int>(apiInt(aTHX_ ST(2)));
  KdbLexeme* lexeme = stream ? kdbLexerLexeme(stream->lexer, line, column) : nullptr;
  // Undef for the handle 0 and for a position that has no lexeme.
  if (!lexeme) XSRETURN_UNDEF;
  XSRETURN_IV(lexemeHandle(stream, lexeme));
}

void xs_lexer_lexemes(pTHX_ CV*) {
  dXSARGS;
  const char* usageText = "Usage: Kenwise::Api::lexer_lexemes(lexer [,start,end])";
  // Two arguments, a start without an end, go to the usage text before the count check, which
  // allows one to three.
  if (items == 2) {
    apiCancelCheck(aTHX);
    apiUsage(aTHX_ usageText);
  }
  Stream* stream = lexerArg(aTHX_ items, 1, 3, ST(0), "lexer_lexemes", usageText);
  // Without a range every line is read, from 1 to the line count; with three arguments the given
  // start and end are used.
  int first = 1, last = stream ? kdbLexerLines(stream->lexer) : 0;
  if (items == 3) {
    first = static_cast<int>(apiInt(aTHX_ ST(1)));
    last = static_cast<int>(apiInt(aTHX_ ST(2)));
  }
  std::vector<IV> handles;
  KdbLexeme** lexemes = nullptr;
  if (stream) kdbLexerLexemes(stream->lexer, first, last, &lexemes);
  // The list ends at a null entry, and each lexeme gets its handle in this stream in list order;
  // with no list the answer is empty.
  for (KdbLexeme** p = lexemes; p && *p; ++p) handles.push_back(lexemeHandle(stream, *p));
  apiPushInts(aTHX_ ax, items, handles);
}

void xs_lexeme_next(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e = lexemeArg(aTHX_ items, ST(0), "lexeme_next", "Usage: Kenwise::Api::lexeme_next(lexeme)");
  returnNeighbour(aTHX_ ax, e, kdbLexemeNext(lexemeOf(e)));
}

void xs_lexeme_previous(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e =
      lexemeArg(aTHX_ items, ST(0), "lexeme_previous", "Usage: Kenwise::Api::lexeme_previous(lexeme)");
  returnNeighbour(aTHX_ ax, e, kdbLexemePrevious(lexemeOf(e)));
}

void xs_lexeme_text(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e = lexemeArg(aTHX_ items, ST(0), "lexeme_text", "Usage: Kenwise::Api::lexeme_text(lexeme)");
  ST(0) = apiText(aTHX_ e ? kdbLexemeText(e->lexeme) : nullptr);
  XSRETURN(1);
}

void xs_lexeme_token(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e = lexemeArg(aTHX_ items, ST(0), "lexeme_token", "Usage: Kenwise::Api::lexeme_token(lexeme)");
  // -1 for the handle 0 falls outside the range, so only tokens from 0 up to below LEX_KIND_COUNT
  // get a name, and others answer undef.
  const int token = e ? kdbLexemeToken(e->lexeme) : -1;
  ST(0) = apiText(aTHX_ token >= 0 && token < LEX_KIND_COUNT ? lexemeKindName(token) : nullptr);
  XSRETURN(1);
}

void xs_lexeme_linebegin(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e =
      lexemeArg(aTHX_ items, ST(0), "lexeme_linebegin", "Usage: Kenwise::Api::lexeme_linebegin(lexeme)");
  XSRETURN_IV(kdbLexemeLineBegin(lexemeOf(e)));
}

void xs_lexeme_lineend(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e = lexemeArg(aTHX_ items, ST(0), "lexeme_lineend", "Usage: Kenwise::Api::lexeme_lineend(lexeme)");
  XSRETURN_IV(kdbLexemeLineEnd(lexemeOf(e)));
}

void xs_lexeme_columnbegin(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e =
      lexemeArg(aTHX_ items, ST(0), "lexeme_columnbegin", "Usage: Kenwise::Api::lexeme_columnbegin(lexeme)");
  XSRETURN_IV(kdbLexemeColumnBegin(lexemeOf(e)));
}

void xs_lexeme_columnend(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e =
      lexemeArg(aTHX_ items, ST(0), "lexeme_columnend", "Usage: Kenwise::Api::lexeme_columnend(lexeme)");
  XSRETURN_IV(kdbLexemeColumnEnd(lexemeOf(e)));
}

void xs_lexeme_inactive(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e =
      lexemeArg(aTHX_ items, ST(0), "lexeme_inactive", "Usage: Kenwise::Api::lexeme_inactive(lexeme)");
  // Any nonzero answer becomes 1.
  XSRETURN_IV(kdbLexemeInactive(lexemeOf(e)) ? 1 : 0);
}

void xs_lexeme_entity(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e = lexemeArg(aTHX_ items, ST(0), "lexeme_entity", "Usage: Kenwise::Api::lexeme_entity(lexeme)");
  KdbEntity* entity = kdbLexemeEntity(lexemeOf(e));
  // A lexeme with no entity answers undef; otherwise the answer is the entity's id.
  if (!entity) XSRETURN_UNDEF;
  XSRETURN_IV(kdbEntityId(entity));
}

void xs_lexeme_ref(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e = lexemeArg(aTHX_ items, ST(0), "lexeme_ref", "Usage: Kenwise::Api::lexeme_ref(lexeme)");
  KdbReference* reference = kdbLexemeReference(lexemeOf(e));
  if (!reference) XSRETURN_UNDEF;
  // The handle stands for a copy of the lexeme's reference, not the lexeme's own.
  XSRETURN_IV(apiReferenceHandle(kdbReferenceCopy(reference)));
}

void xs_lexeme_new(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e = lexemeArg(aTHX_ items, ST(0), "lexeme_new", "Usage: Kenwise::Api::lexeme_new(lexeme)");
  // Holds the lexeme in the database and counts the hold in both the entry and the stream; the
  // stream count keeps dropStream away until each hold is matched.
  if (e) {
    kdbLexemeHold(e->lexeme);
    ++e->holds;
    ++e->stream->holds;
  }
  XSRETURN_EMPTY;
}

// Releases one hold of the lexeme; a lexeme that no lexeme_new holds is
// left as it is.
void xs_lexeme_destroy(pTHX_ CV*) {
  dXSARGS;
  LexemeEntry* e =
      lexemeArg(aTHX_ items, ST(0), "lexeme_destroy", "Usage: Kenwise::Api::lexeme_destroy(lexeme)");
  // Destroys beyond the number of news are ignored, so neither count goes below 0.
  if (e && e->holds > 0) {
    Stream* stream = e->stream;
    --e->holds;
    --stream->holds;
    kdbLexemeRelease(e->lexeme);  // may free the stream's lexemes
    // After lexer_destroy, releasing the last hold drops the stream along with every lexeme handle
    // of it.
    if (stream->holds == 0 && !stream->lexer) dropStream(stream);
  }
  XSRETURN_EMPTY;
}
