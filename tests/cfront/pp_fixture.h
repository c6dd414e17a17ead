// A preprocessor run over real files in a temporary directory, with
// partners that record what the preprocessor tells the declaration layer
// and the parser as lines of text, and a host callback that records the
// messages.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cfront/host_recorder.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/kenc_host.h"
#include "cfront/parser/lex.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/preprocessor/pp.h"
#include "cfront/parser/scan.h"
#include "util/fil_tempdir.h"

// The last path component.
inline std::string ppBase(const std::string& path) {
  // A path without a slash comes back whole; for example, dir/a.c gives a.c.
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Each overridden call appends one line of text to events. Calls that return a declaration handle
// get a fresh address from slots, so later events can print that handle by name.
struct RecordingPartners : PpPartners {
  std::vector<std::string> events;
  // Replaces the parser when set.
  std::function<void()> unit;

  // The 64 one-byte slots give distinct addresses. After 64 handles the index wraps around, and
  // the reused slot's entry in names is overwritten by the newer name.
  char slots[64] = {};
  int used = 0;
  std::map<const void*, std::string> names;

  // Handles are addresses that only the recorder gives meaning to.
  template <class T>
  T* handle(const std::string& name) {
    // used++ % 64 walks the slots in order; the 65th handle, for example, reuses slots[0].
    void* h = &slots[used++ % 64];
    names[h] = name;
    return static_cast<T*>(h);
  }
  std::string nameOf(const void* h) const {
    auto it = names.find(h);
    // Any address never handed out, including null, prints as a dash.
    return it == names.end() ? "-" : it->second;
  }
  static std::string pos(int line, int column) { return std::to_string(line) + ":" + std::to_string(column); }
  // A null string prints as (null), which is why a definition without parameters shows as ((null))
  // in the expected lines.
  static std::string text(const char* t) { return t ? t : "(null)"; }

  CDeclFile* FileBegin(const char* path, const char*, int, int) override {
    events.push_back("begin " + ppBase(path));
    return handle<CDeclFile>(ppBase(path));
  }
  CDeclFile* FileBeginInclude(CDeclEntity*, const char* path, const char*, CDeclFile*, int, int write) override {
    events.push_back("begin-include " + ppBase(path) + " write=" + std::to_string(write));
    return handle<CDeclFile>(ppBase(path));
  }
  void FileEndInclude() override { events.push_back("end-include"); }
  int FileFinish() override {
    events.push_back("finish");
    return 0;
  }
  void InactiveLines(int first, int last, CDeclFile* file) override {
    events.push_back("inactive " + nameOf(file) + " " + std::to_string(first) + "-" + std::to_string(last));
  }
  CDeclEntity* MacroDefine(const char* name, const char* params, const char* body, int active, int line,
                           int column, CDeclFile*) override {
    events.push_back("define " + text(name) + " (" + text(params) + ") '" + text(body) + "' active=" +
                     std::to_string(active) + " " + pos(line, column));
    return handle<CDeclEntity>(text(name));
  }
  CDeclEntity* RefInclude(const char* name, int line, int column, CDeclFile*, int notFound, int inactive) override {
    // The inactive- and unknown- prefixes come before include, so the prefix filter in with can
    // select either group.
    events.push_back(std::string(inactive ? "inactive-" : "") + (notFound ? "unknown-" : "") + "include " +
                     ppBase(name) + " " + pos(line, column));
    return handle<CDeclEntity>(name);
  }
  CDeclEntity* RefByName(int refKind, int entityKind, const char* name, int line, int column, CDeclFile*,
                         int) override {
    events.push_back("ref " + std::to_string(refKind) + "/" + std::to_string(entityKind) + " " + ppBase(name) + " " +
                     pos(line, column));
    return handle<CDeclEntity>(name);
  }
  void RefMacroName(CDeclEntity* from, const char* name, int line, int column, CDeclFile*, int inactive) override {
    events.push_back("macro-name " + nameOf(from) + " -> " + text(name) + " " + pos(line, column) +
                     (inactive ? " inactive" : ""));
  }
  void DelayMacro(int refKind, const char* name, int line, int column, CDeclFile*, int create, int project,
                  const char* value, int inactive) override {
    // The value text is appended only when project is set.
    events.push_back("macro " + std::to_string(refKind) + " " + text(name) + " " + pos(line, column) +
                     " create=" + std::to_string(create) + (project ? " project=" + text(value) : "") +
                     (inactive ? " inactive" : ""));
  }
  void SaveMacroExpansion(CDeclFile*, const char* name, const char* value, int line, int column) override {
    events.push_back("expansion " + text(name) + "=" + text(value) + " " + pos(line, column));
  }
  void InterruptName(const char* name) override { events.push_back("interrupt-name " + text(name)); }
  void InterruptPragma(int mode) override { events.push_back("interrupt " + std::to_string(mode)); }
  // When unit is set it runs in place of the base class's TranslationUnit, so the test reads the
  // tokens itself. Otherwise the base behaviour runs.
  void TranslationUnit() override {
    events.push_back("unit");
    if (unit) unit();
    else PpPartners::TranslationUnit();
  }

  // Events are kept in recording order when they start with prefix. Because the match starts at
  // the first character, the prefix macro followed by a blank excludes macro-name lines.
  std::vector<std::string> with(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
  }
};

// Modules set up as the analysis driver does, the partners installed and
// the host callback recording.
struct PpRun {
  TempDir dir;
  RecordingPartners partners;
  HostRecorder host;

  // The partners and the recording callback are installed before the modules are initialised. The
  // destructor finishes the modules, then clears the undefined-macro warning and the partner
  // pointer.
  PpRun() {
    ppSetPartners(&partners);
    kencSetCallback(HostRecorder::callback, KENC_RUN_ANALYZE);
    inclReset();
    lexInit();
    macroInit();
    ppInit();
    scanInit();
  }
  ~PpRun() {
    ppFinish();
    scanFinish();
    macroFinish();
    lexFinish();
    inclFinish();
    kenc_setWarnUndefinedMacro(0);
    ppSetPartners(nullptr);
  }
  // Copying is deleted because the partners' address is registered with ppSetPartners; a copy
  // would leave the preprocessor pointing into the original object.
  PpRun(const PpRun&) = delete;
  PpRun& operator=(const PpRun&) = delete;

  std::string write(const std::string& name, const std::string& text) { return dir.write(name, text); }

  // Adds the files (C, a header when the name ends in ".h") and runs the loop.
  int run(const std::vector<std::string>& paths) {
    // The header flag is set only for names longer than two characters that end in .h, so x.h
    // counts but .h alone does not.
    for (const std::string& p : paths) ppAddFile(p.c_str(), 1, p.size() > 2 && p.substr(p.size() - 2) == ".h", nullptr);
    return pp_parseFileList();
  }
  // Host messages as "code file" (file as its last component).
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    // Each message becomes its code and the last component of its file; the fixture's expected
    // lines use a dash for messages without a file.
    for (const HostMsg& m : host.msgs) out.push_back(std::to_string(m.code) + " " + ppBase(m.file));
    return out;
  }
};

// One token as the parser's side sees it.
struct SeenToken {
  std::string text;
  int line;
  int column;
  // The defaulted comparison checks text, line and column together, which lets tests compare whole
  // tokens.
  bool operator==(const SeenToken&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SeenToken& t) {
  return os << "'" << t.text << "' " << t.line << ":" << t.column;
}

// Every active token the lexer would get, in order.
inline std::vector<SeenToken> readActiveTokens() {
  std::vector<SeenToken> out;
  int line, column, length;
  const char* text;
  CDeclFile* file;
  // ppNextToken returns zero after the last active token. Each copy takes exactly length
  // characters starting at text.
  while (ppNextToken(&line, &column, &text, &length, &file) != 0)
    out.push_back({std::string(text, static_cast<size_t>(length)), line, column});
  return out;
}
