// Shared between the two sources of the macro module (the table in
// macro.cpp, the expander in macro_expand.cpp); not for other modules.
#pragma once

// The module's debug flags, bound by macro_debugInit.
struct MacroDebugFlags {
  int check = 0;
  int define = 0;
  int expandline = 0;
  int expand = 0;
  int expand2 = 0;
  int expand3 = 0;
  int file = 0;
};
extern MacroDebugFlags g_macroDebug;

// A higher expand level switches the lower ones on.
inline bool macroTraceExpand3() { return g_macroDebug.expand3 != 0; }
inline bool macroTraceExpand2() { return g_macroDebug.expand2 != 0 || macroTraceExpand3(); }
inline bool macroTraceExpand() { return g_macroDebug.expand != 0 || macroTraceExpand2(); }

// Letters, digits, '_' and '$' (ASCII only), as the macro texts use them.
inline bool macroIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool macroIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool macroIsIdentStart(char c) { return macroIsLetter(c) || c == '_' || c == '$'; }
inline bool macroIsIdentChar(char c) { return macroIsIdentStart(c) || macroIsDigit(c); }

// Tells the host, once per file, that macros nest deeper or expand further
// than the expander follows, at the position of the text being expanded.
void macro_warnTooDeep();
