// The Ada preprocessor: conditional compilation applied to the raw text of
// one source file before a scanner reads it.
//
// It works line by line. A directive line, and every line of a region whose
// condition is false, becomes an empty line; every other line is kept as it
// is, so the output has one line for each input line and line numbers stay
// valid. The numbers of the dropped lines go to the source-file module
// (file_SkippedLineAdd), which keeps them for the current file only.
//
// Directives (words in any case):
//   PRAGMA IF cond | IFDEF name | ELSIF cond | ELSE | ENDIF   always;
//   #if cond, #elsif cond, #else, #endif (also "#end if")    modes 1 and 2;
//   #ifdef name, #elif cond                                   mode 1;
//   #Name : Type := value;   defines Name for the rest of the file, mode 2.
// Pragma conditions and mode-2 '#' conditions are Ada syntax (macroExpandLine
// and Eval); mode-1 '#' conditions are C syntax (macroCExpandLine and EvalC).
//
// An ELSE, ELSIF or ENDIF without an open IF works on the empty stack; an IF
// left open at the end of the file is dropped without a message.
#pragma once

#include <string>
#include <string_view>

namespace ada {

// Calls fn with each line of the text, its line feed included (the last line
// may have none); an empty text has no lines.
template <typename Fn>
void ppEachLine(const std::string& text, Fn&& fn) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl + 1;
    fn(std::string_view(text).substr(pos, end - pos));
    pos = end;
  }
}

// Creates both macro tables and both condition evaluators (Ada and C syntax),
// as every preprocessing mode may need them; ppTablesFinish releases them.
void ppTablesInit();
void ppTablesFinish();

// 0 pragma forms only; 1 also '#' forms in C syntax; 2 also '#' forms in Ada
// syntax. For all later calls.
void ppModeSet(int mode);
int ppModeGet();

// The preprocessed text (empty when the result is empty).
std::string ppAnalyze(const std::string& text);

// The state stack of the running call: 0 active, 1 inactive but a later
// branch may still be taken, 2 inactive for the rest of the construct.
void ppStatePush(int state);
void ppStatePop();

}  // namespace ada
