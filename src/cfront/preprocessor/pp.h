// The C preprocessor (module `pp`).
//
// The file table lists the files of one analysis; pp_parseFileList turns
// each of them (sources first, then headers) into one translation unit: the
// file is opened, its text cut into tokens (pp_Token), directives obeyed,
// macros expanded in place, includes opened, and the tokens handed to the
// lexer through ppNextToken, which the parser pulls from. A header read as an
// include of an earlier source is not analysed again on its own; a header
// read a second time is read for its macros only.
//
// The preprocessor reports what it reads besides tokens (files, includes,
// inactive regions, macro definitions and references, saved expansion texts)
// to its partners: the declaration layer and the parser, reached through one
// PpPartners object. The built-in partners record nothing and read every
// token of a translation unit through the token stream, so that the whole
// text is preprocessed and the host hears every file event.
//
// Host callback codes raised here: 4/5 source begin/end, 7/8 include
// begin/end, 13/14/15 progress, 19 a file cannot be loaded, 20 undefined
// macro in a condition (through kenc_host.h).
//
// Debug flags: pp:define, file, include, mode, save_macro_expansion, state,
// trace.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cfront/preprocessor/macrolistener.h"

struct CDeclFile;
struct CDeclEntity;
class KencAsmProject;

// Conditional states of an open file.
enum PpState : int { PP_ACTIVE = 0, PP_FALSE = 1, PP_INACTIVE = 2, PP_NOFILE = 3 };

// What the preprocessor tells the declaration layer and the parser. Every
// operation of the base class does nothing (handles are null, every include
// must be read, a file finish succeeds) except the two readers, which
// consume tokens as the parser would, and InterruptName.
class PpPartners {
 public:
  virtual ~PpPartners() = default;

  // Files: a translation unit's own file, an included file (made from the
  // File entity of its include reference), the end of an include, the end
  // of the translation unit (its status), the include cache (0: the file was
  // analysed before and its effects replayed, so it is not read; 1: read it)
  // and an inactive line range.
  virtual CDeclFile* FileBegin(const char* /*path*/, const char* /*library*/, int /*lineCount*/,
                               int /*cplusplus*/) {
    return nullptr;
  }
  virtual CDeclFile* FileBeginInclude(CDeclEntity* /*fileEntity*/, const char* /*path*/,
                                      const char* /*library*/, CDeclFile* /*includer*/,
                                      int /*lineCount*/, int /*write*/) {
    return nullptr;
  }
  virtual void FileEndInclude() {}
  virtual int FileFinish() { return 0; }
  virtual int FileCached(const char* /*path*/) { return 1; }
  virtual void InactiveLines(int /*first*/, int /*last*/, CDeclFile* /*file*/) {}

  // Macros and references (kinds as in cfront/decl.h). RefInclude returns
  // the included file's entity; MacroDefine the macro's entity.
  virtual CDeclEntity* MacroDefine(const char* /*name*/, const char* /*params*/, const char* /*body*/,
                                   int /*active*/, int /*line*/, int /*column*/, CDeclFile* /*file*/) {
    return nullptr;
  }
  virtual CDeclEntity* RefInclude(const char* /*name*/, int /*line*/, int /*column*/, CDeclFile* /*file*/,
                                  int /*notFound*/, int /*inactive*/) {
    return nullptr;
  }
  virtual CDeclEntity* RefByName(int /*refKind*/, int /*entityKind*/, const char* /*name*/, int /*line*/,
                                 int /*column*/, CDeclFile* /*file*/, int /*create*/) {
    return nullptr;
  }
  virtual void RefMacroName(CDeclEntity* /*from*/, const char* /*name*/, int /*line*/, int /*column*/,
                            CDeclFile* /*file*/, int /*inactive*/) {}
  // A macro use, resolved later: project 1 names a project macro whose body
  // is text; inactive turns the reference into an Inactive one.
  virtual void DelayMacro(int /*refKind*/, const char* /*name*/, int /*line*/, int /*column*/,
                          CDeclFile* /*file*/, int /*create*/, int /*project*/, const char* /*text*/,
                          int /*inactive*/) {}
  // text is null when the name did not expand.
  virtual void SaveMacroExpansion(CDeclFile* /*file*/, const char* /*name*/, const char* /*text*/,
                                  int /*line*/, int /*column*/) {}
  // A function named by an interrupt pragma (by default to the declaration
  // layer's event of that name).
  virtual void InterruptName(const char* name);

  // The parser: one translation unit (until the token stream ends), one
  // inactive region (read through ppNextInactiveToken; store: keep the names
  // met there) and the interrupt pragma's mode (1 off, 2 on, 3 next
  // function only, 4 toggle).
  virtual void TranslationUnit();
  virtual void Inactive(int store);
  virtual void InterruptPragma(int /*mode*/) {}
};

// The installed partners, or the built-in ones. ppSetPartners(nullptr) goes
// back to the built-in ones; the caller keeps ownership.
PpPartners* ppPartners();
void ppSetPartners(PpPartners* partners);

// ---- file table and file loop ----

void pp_debugInit();
// Start of an analysis: cancel flag cleared, an empty file table; the
// preprocessor becomes the lexer's token source and the macro module's
// position source.
void ppInit();
// language: 0 assembler, 1 C, 2 C++. A name already in the table (names
// compared ignoring case) keeps its first record.
void ppAddFile(const char* name, int language, int header, const char* library);
// Analyses every file of the table: 0, a file finish's nonzero status, or 33
// when cancelled.
int pp_parseFileList();
void ppCancel();
// End of an analysis: every analysed record's includes are written to the
// project, the table destroyed, settings and cancel flag cleared; the lexer
// and the macro module lose their sources.
void ppFinish();

// The current file's name, line and column (each may be null); null and 0
// without an open file. The shape of the macro module's position source.
void ppPosition(const char** name, unsigned long* line, unsigned long* column);
const char* ppCurrentFile();

// Settings (pushed by the analysis driver, cleared by ppFinish).
void ppSetAsmProject(KencAsmProject* project);
void ppSetAddFoundInclude(int flag);
void ppSetAddFoundSysInclude(int flag);
void ppSetNestedComment(int flag);
void ppSetStoreInactiveRefs(int flag);
void ppSetSaveMacroExpansionText(int flag);
void ppSetStoreMacroExpansionRefs(int flag);
void ppSetStoreMacroFinalExpansionRefs(int flag);  // accepted and ignored
void ppSetAutoInclude(const char* name);            // appends to the global list
void ppSetIncludeReplaces(const std::vector<std::string>& searches,
                          const std::vector<std::string>& replaces);
void ppCompilerExtension(const char* name);  // "#assert" (any case) turns assertions on
void ppSetInterruptStyle(int code);          // 11 on/off words, 13 function list

// Files of the chain. pp_fileOpen: 1 when the file cannot be loaded or the
// run is cancelled, else 0; includeRef is the include reference's File
// entity (none for a source), angle the include was written with <>.
int pp_fileOpen(const char* name, int language, CDeclEntity* includeRef, int angle);
void pp_fileDestroy();
void pp_onceAdd(const char* name);
int pp_onceContains(const char* name);
void pp_onceClear();
int pp_fileNotOpen(const char* name);  // 1 unless open anywhere in the chain
void pp_progress(int counted, int nested);

// ---- token scanner ----

// Token classes as in cfront/lexsource.h (PP_CLASS_*).
int pp_Token(int* code, int* line, int* column, CDeclFile** file, const char** text, int* length);
void ppPushBackToken(int cls, int code, int line, int column, CDeclFile* file, const char* text, int length);
int ppNextToken(int* line, int* column, const char** text, int* length, CDeclFile** file);
int ppNextInactiveToken(int* line, int* column, const char** text, int* length, CDeclFile** file);

// ---- directives and conditional state ----

// *start is the directive's '#'; consumes the directive through its
// newline. *start becomes null when the directive counted its own lines.
void pp_handleDirective(const char** start);
void pp_statePush(int state, int line);
void pp_statePop();
void pp_stateSet(int state, int line);

// ---- includes, macro references, saved expansions ----

// next: an #include_next line, looked up after the directory that held the
// current file.
void pp_doInclude(const char* rest, const char** start, const char* end, bool next = false);
void pp_handleAutoInclude(const char* name);
// The directive line expanded for evaluation (expansions saved, references
// recorded); active 0 records its references as inactive ones.
std::string pp_expandDirectiveLine(const char* text, const char* start, const char* end, int active);
void pp_saveMacroExpansion(const char* start, const char* end, int force);
void pp_refDefine(CDeclEntity* macro, const char* params, const char* body);
void pp_refNames(const char* text);
void pp_refMacroUse(const char* name, int fromSource, int argument, int undefined);
void pp_refMacroUseCondition(const char* name, int fromSource, int argument, int undefined);
void pp_refMacroInactive(const char* name, int fromSource, int argument, int undefined);
void pp_refMacroInactiveCondition(const char* name, int fromSource, int argument, int undefined);

// Hears one expansion or condition line and turns the macro names and
// argument identifiers into references. Argument identifiers not heard as
// names of defined macros are written when the listener ends, in byte order.
class PP_RefListener : public MacroRefListener {
 public:
  PP_RefListener(int source, int condition) : source_(source), condition_(condition) {}
  ~PP_RefListener() override;
  PP_RefListener(const PP_RefListener&) = delete;
  PP_RefListener& operator=(const PP_RefListener&) = delete;

  void MacroName(const char* name, int fromSource, int undefined) override;
  void ArgumentIdentifier(const char* name, int fromSource) override;

 private:
  int source_;
  int condition_;
  std::set<std::string> announced_;
  std::map<std::string, int> arguments_;
};
