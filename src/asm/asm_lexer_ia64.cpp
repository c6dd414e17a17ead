/*
 * Turns Intel IA64 assembler text into lexemes. On first use it builds one shared set of keyword
 * tables: directives, mnemonics, registers with numbered ranges spelled out, and the completer
 * grammar parsed from its text rows. Scan walks the text and picks each lexeme's kind from its
 * first characters. Names go through ia64Classify, and a line-start flag lets a '#' at the start
 * of a line open a preprocessor word. Each lexeme is appended with the position it began at. The
 * three constructors differ only in where the text comes from and whether positions stay fixed
 * (raw).
 */
#include "asm/asm_lexer_ia64.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "asm/asm_keywords.h"
#include "asm/asm_scan.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace Asm {

namespace {

const char* const kIa64Directives[] = {
    ".alias", ".align", ".altrp", ".auto", ".bbb", ".bf", ".body", ".bss", ".comment", ".common",
    ".copy_state", ".data", ".default", ".ef", ".endp", ".entry", ".explicit", ".fframe", ".file",
    ".global", ".handlerdata", ".hidden", ".ident", ".include", ".label_state", ".lcomm", ".ln",
    ".local", ".lsb", ".mbb", ".mem.offset", ".mfb", ".mfi", ".mib", ".mii", ".mlx", ".mmb", ".mmf",
    ".mmi", ".msb", ".org", ".personality", ".popsection", ".pred.rel", ".pred.vector", ".previous",
    ".proc", ".prologue", ".protected", ".pushsection", ".radix", ".regstk", ".restore",
    ".restorereg", ".restorereg.p", ".rodata", ".rotf", ".rotp", ".rotr", ".save", ".save.b",
    ".save.f", ".save.g", ".save.gf", ".savepsp", ".savesp", ".sbss", ".sdata", ".secalias",
    ".section", ".size", ".skip", ".spill", ".spillpsp", ".spillpsp.p", ".spillreg", ".spillreg.p1",
    ".spillsp", ".spillsp.p", ".text", ".type", ".unwabi", ".unwentry", ".vframe", ".vframepsp",
    ".vframesp", ".vreg.alloctable", ".vreg.family", ".vreg.safe_across_calls", ".vreg.undef",
    ".vreg.var", ".weak", ".xdata1", ".xdata1.ua", ".xdata2", ".xdata2.ua", ".xdata4", ".xdata4.ua",
    ".xdata8", ".xdata8.ua", ".xstring", ".xstring.ua", ".xstringz", ".xstringz.ua", "data1",
    "data1.ua", "data2", "data2.ua", "data4", "data4.ua", "data8", "data8.ua", "data16",
    "data16.ua", "real10", "real10.ua", "real16", "real16.ua", "real4", "real4.ua", "real8",
    "real8.ua", "string", "string.ua", "stringz", "stringz.ua",
};

// Only exact spellings live here; a base form with completers, such as "br.call.sptk.many", is
// matched by isMnemonic through kCompleterRows.
const char* const kIa64Mnemonics[] = {
    "add", "adds", "addl", "addp4", "alloc", "and", "andcm", "br", "break", "break.i", "break.b",
    "break.m", "break.f", "break.x", "brl", "bsw.0", "bsw.1", "chk.s", "chk.s.a.clr", "chk.s.a.nc",
    "chk.s.i", "chk.s.m", "clrrrb", "clrrrb.pr", "cmp", "cmp4", "cmpxchg", "cover", "czx1.1",
    "czx1.r", "czx2.1", "czx2.r", "dep", "dep.z", "epc", "extr", "extr.u", "fabs", "fadd", "famax",
    "famin", "fand", "fandcm", "fc", "fc.i", "fchkf", "fclass", "fclrf", "fcmp", "fcvt.fx",
    "fcvt.fx.trunc", "fcvt.fxu", "fcvt.fxu.trunc", "fcvt.xf", "fcvt.xuf", "flushrs", "fma", "fmax",
    "fmerge.ns", "fmerge.s", "fmerge.se", "fmin", "fmix.l", "fmix.r", "fmix.lr", "fmpy", "fms",
    "fneg", "fnegabs", "fnma", "fnmpy", "fnorm", "for", "fpabs", "fpack", "fpamax", "fpamin",
    "fpcvt.fx", "fpcvt.fx.trunc", "fpcvt.fxu", "fpcvt.fxu.trunc", "fpma", "fpmax", "fpmerge.ns",
    "fpmerge.s", "fpmerge.se", "fpmin", "fpmpy", "fpms", "fpneg", "fpnegabs", "fpnma", "fpnmpy",
    "fprcpa", "fprsqrta", "frcpa", "frsqrta", "fselect", "fsetc", "fsub", "fswap", "fswap.nl",
    "fswap.nr", "fsxt.l", "fsxt.r", "fwb", "fxor", "getf.s", "getf.d", "getf.exp", "getf.sig",
    "hint", "hint.i", "hint.b", "hint.m", "hint.f", "hint.x", "invala", "invala.e", "itc.i",
    "itc.d", "itr.i", "itr.d", "ld1", "ld16", "ld16.acq", "ld2", "ld4", "ld8", "ld8.fill",
    "ld8.mov", "ldf8", "ldfp8", "ldfpd", "ldfps", "ldfd", "ldfe", "ldfs", "ldf.fill", "lfetch",
    "loadrs", "mf", "mf.a", "mix1.l", "mix2.l", "mix4.l", "mix1.r", "mix2.r", "mix4.r", "mov",
    "mov.i", "mov.m", "movl", "mux1", "mux2", "nop", "nop.i", "nop.b", "nop.m", "nop.f", "nop.x",
    "or", "pack2.sss", "pack2.uss", "pack4.sss", "padd1", "padd1.sss", "padd1.uus", "padd1.uuu",
    "padd2", "padd2.sss", "padd2.uus", "padd2.uuu", "padd4", "pavg1", "pavg1.raz", "pavg2",
    "pavg2.raz", "pavgsub1", "pavgsub2", "pmax1.u", "pmax2", "pmin1.u", "pmin2", "pmpy2.r",
    "pmpy2.l", "pmpyshr2", "pmpyshr2.u", "popcnt", "probe.r", "probe.w", "probe.r.fault",
    "probe.w.fault", "probe.rw.fault", "psad1", "pshl2", "pshl4", "pshladd2", "pshr2", "pshr2.u",
    "pshr4", "pshr4.u", "pshradd2", "psub1", "psub1.sss", "psub1.uus", "psub1.uuu", "psub2",
    "psub2.sss", "psub2.uus", "psub2.uuu", "psub4", "ptc.e", "ptc.g", "ptc.ga", "ptc.l", "ptr.d",
    "ptr.i", "rfi", "rsm", "rum", "setf.s", "setf.d", "setf.exp", "setf.sig", "shl", "shladd",
    "shladdp4", "shr", "shr.u", "shrp", "srlz.i", "srlz.d", "ssm", "st1", "st16", "st2", "st4",
    "st8", "st8.spill", "stfs", "stfd", "stfe", "stf.spill", "sub", "sum", "sxt1", "sxt2", "sxt4",
    "sync.i", "tak", "tbit", "thash", "tnat", "tpa", "ttag", "unpack1.h", "unpack2.h", "unpack4.h",
    "unpack1.l", "unpack2.l", "unpack4.l", "xchg1", "xchg2", "xchg4", "xchg8", "xma.l", "xma.lu",
    "xma.h", "xma.hu", "xmpy.l", "xmpy.lu", "xmpy.h", "xmpy.hu", "xor", "zxt1", "zxt2", "zxt4",
};

// The register table in its order: numbered ranges and single names.
struct RegisterRow {
  // A row with first below zero is one name; otherwise the table gets the name followed by each
  // number from first to last, so {"ret", 0, 3} adds ret0, ret1, ret2 and ret3.
  const char* name;  // a single name, or the prefix of a range
  int first = -1, last = -1;
};

const RegisterRow kIa64Registers[] = {
    {"r", 0, 127},   {"in", 0, 95},     {"loc", 0, 95},     {"out", 0, 95},    {"gp"},
    {"ret", 0, 3},   {"sp"},            {"f", 0, 127},      {"fret", 0, 7},    {"p", 0, 63},
    {"pr"},          {"pr.rot"},        {"b", 0, 7},        {"ar", 0, 127},    {"ar.k", 0, 7},
    {"ar.rsc"},      {"ar.bsp"},        {"ar.bspstore"},    {"ar.rnat"},       {"ar.ccv"},
    {"ar.unat"},     {"ar.fpsr"},       {"ar.itc"},         {"ar.pfs"},        {"ar.lc"},
    {"ar.ec"},       {"cr", 0, 127},    {"cr.dcr"},         {"cr.itm"},        {"cr.iva"},
    {"cr.pta"},      {"cr.gpta"},       {"cr.ipsr"},        {"cr.isr"},        {"cr.iip"},
    {"cr.ifa"},      {"cr.itir"},       {"cr.iipa"},        {"cr.ifs"},        {"cr.iim"},
    {"cr.iha"},      {"cr.lid"},        {"cr.ivr"},         {"cr.tpr"},        {"cr.eoi"},
    {"cr.irr", 0, 3}, {"cr.itv"},       {"cr.pmv"},         {"cr.cmcv"},       {"cr.lrr", 0, 1},
    {"psr"},         {"psr.l"},         {"psr.um"},         {"ip"},            {"pmc"},
    {"pmd"},         {"pkr"},           {"rr"},             {"ibr"},           {"dbr"},
    {"itr"},         {"dtr"},           {"CPUID"},
};

// The completer grammar: each row's base forms in the order tried, then its
// completer groups, "[...]" optional and "{...}" required, alternatives in
// the order tried.
struct CompleterRowText {
  // Base forms separated by spaces; a base ending in '.' gives that '.' back so the first
  // completer, written with its own leading dot, can match it.
  const char* bases;
  const char* groups;
};

// Row order matters because isMnemonic stops at the first base that begins the text: "brp.ret."
// stands before "brp." so "brp.ret.sptk" is not cut at "brp." and then rejected by the required
// group.
const CompleterRowText kCompleterRows[] = {
    {"br.", "[.cond .call .ret .ia .cloop .ctop .cexit .wtop .wexit] [.spnt .sptk .dpnt .dptk] [.few .many] [.clr]"},
    {"brl.", "[.cond .call] [.spnt .sptk .dpnt .dptk] [.few .many] [.clr]"},
    {"brp.ret.", "{.sptk .dptk} [.imp]"},
    {"brp.", "{.sptk .loop .exit .dptk} [.imp]"},
    {"cmp. cmp4.", "{.eq .ne .ltu .lt .leu .le .gtu .gt .geu .ge} [.unc .or .and .or.andcm .orcm .andcm .and.orcm]"},
    {"cmpxchg1. cmpxchg2. cmpxchg4. cmpxchg8. fetchadd4. fetchadd8.", "{.acq .rel} [.nt1 .nta]"},
    {"fadd. fcvt.xuf. fma. fmpy. fms. fnma. fnmpy. fnorm. fsub.", "[.s0 .s1 .s2 .s3] [.s .d] [.s0 .s1 .s2 .s3]"},
    {"famax. famin. fchkf. fclrf. fcvt.fx.trunc. fcvt.fx. fcvt.fxu.trunc. fcvt.fxu. fmax fmin fpamax fpamin "
     "fpcvt.fx.trunc. fpcvt.fx. fpcvt.fxu.trunc. fpcvt.fxu. fpma. fpmax. fpmin. fpmpy. fpms. fpnma. fpnmpy. "
     "fprcpa. fprsqrta. frcpa. frsqrta. fsetc.",
     "[.s0 .s1 .s2 .s3]"},
    {"fclass.", "{.m .nm} [.unc]"},
    {"fcmp.", "{.eq .lt .le .gt .ge .unord .neq .nlt .nle .ngt .nge .ord} [.unc] [.s0 .s1 .s2 .s3]"},
    {"fpcmp.", "{.eq .lt .le .gt .ge .unord .neq .nlt .nle .ngt .nge .ord} [.s0 .s1 .s2 .s3]"},
    {"ld8. ld16.acq. ld16.", "[.nt1 .nta]"},
    {"ld1. ld2. ld4.", "[.s .a .sa .c.nc .c.clr.acq .c.clr .c.acq .c.bias] [.nt1 .nta]"},
    {"ldf8. ldfs. ldfd. ldfe. ldfps. ldfpd. ldfp8.", "[.s .a .sa .c.nc .c.clr] [.nt1 .nta]"},
    {"ldf.fill.", "[.nt1 .nta]"},
    {"lfetch.", "[.fault] [.excl] [.nt1 .nt2 .nta]"},
    {"mov.ret. mov.", "[.sptk .dptk] [.imp]"},
    {"pcmp1. pcmp2. pcmp4.", "[.eq .gt]"},
    {"st1. st2. st4. st8. st16.", "[.rel] [.nta]"},
    {"st8.spill. stfs. stfd. stfe. stf.spill.", "[.nta]"},
    {"tbit. tnat.", "{.nz .z} [.unc .or .and .or.andcm .orcm .andcm .and.orcm]"},
};

// An optional group that matches nothing leaves the text as it was; a required group that matches
// nothing rejects the whole form. There is no backtracking: the first alternative that begins the
// rest is taken.
struct CompleterGroup {
  bool required = false;
  std::vector<std::string> alternatives;
};

struct CompleterRow {
  std::vector<std::string> bases;
  std::vector<CompleterGroup> groups;
};

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) out.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// Looks only at '[' and '{': each one is closed by the next bracket of its own kind, with no
// nesting. The words between the brackets become the alternatives, and everything outside the
// brackets is skipped.
CompleterRow parseRow(const CompleterRowText& text) {
  CompleterRow row;
  row.bases = words(text.bases);
  const std::string_view groups = text.groups;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i] != '[' && groups[i] != '{') continue;
    const size_t close = groups.find(groups[i] == '[' ? ']' : '}', i);
    CompleterGroup group;
    group.required = groups[i] == '{';
    group.alternatives = words(groups.substr(i + 1, close - i - 1));
    row.groups.push_back(std::move(group));
    // The loop's ++i then steps past the closing bracket.
    i = close;
  }
  return row;
}

// All tables are filled in the constructor, so a reader sees them complete; completers keep the
// row order of kCompleterRows.
struct Ia64Tables {
  KeywordTable directives{true};
  KeywordTable mnemonics{true};
  KeywordTable registers{true};
  std::vector<CompleterRow> completers;

  Ia64Tables() {
    for (const char* d : kIa64Directives) directives.Add(d);
    for (const char* m : kIa64Mnemonics) mnemonics.Add(m);
    for (const RegisterRow& r : kIa64Registers) {
      if (r.first < 0) registers.Add(r.name);
      else
        for (int n = r.first; n <= r.last; ++n) registers.Add(std::string(r.name) + std::to_string(n));
    }
    for (const CompleterRowText& row : kCompleterRows) completers.push_back(parseRow(row));
  }
};

// A function-local static: it is built on the first call, and that initialization runs only once
// even with concurrent callers. Every caller shares it for the rest of the program.
const Ia64Tables& ia64Tables() {
  static const Ia64Tables t;
  return t;
}

// Whether the form begins the text, ignoring case.
bool startsWith(std::string_view text, const std::string& form) {
  // ASCII-only case folding on both sides, so "BR.Call" begins with "br.".
  if (form.size() > text.size()) return false;
  for (size_t i = 0; i < form.size(); ++i) {
    char a = text[i], b = form[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// What remains of the text after a form; a form ending in '.' leaves its
// '.' to begin the next completer.
std::string_view after(std::string_view text, const std::string& form) {
  // Assumes the form is not empty and already begins the text. Example: text "br.call" with form
  // "br." keeps ".call"; form "fmax" with text "fmax.s0" keeps ".s0".
  return text.substr(form.back() == '.' ? form.size() - 1 : form.size());
}

// A number: digits, the radix letters and '_', and an optional fraction
// with an exponent.
const char* ia64ScanNumber(const char* p) { return scanNumber(p, "xXtThHoOqQyY", true); }

// A quoted text up to and including the closing quote; a backslash
// directly before the quote character takes the quote in. A double-quoted
// string also ends before a newline.
const char* ia64ScanQuoted(const char* p) {
  // p points at the opening quote; the returned pointer is the end of the lexeme.
  const char quote = *p++;
  while (*p) {
    // For example, "a\"b" stays one string.
    if (*p == '\\' && p[1] == quote) {
      p += 2;
      continue;
    }
    if (*p == quote) return p + 1;
    // The newline is not taken in, so it becomes its own Newline lexeme. A single-quoted text goes
    // on across lines.
    if (quote == '"' && *p == '\n') return p;
    ++p;
  }
  // An unterminated quote runs to the end of the text.
  return p;
}

const char* const kPreprocessorWords[] = {"if",    "elif",  "else",   "line",   "endif",  "error",
                                          "ifdef", "undef", "define", "ifndef", "pragma", "include"};

// After a '#' at the start of a line: the end of "#word" (blanks and tabs
// allowed between) when the word is a preprocessor word, else null.
const char* scanPreprocessorWord(const char* p) {
  // p points at the '#'. Only lowercase letters make up the word, so "#Define" is not matched.
  const char* word = p + 1;
  while (*word == ' ' || *word == '\t') ++word;
  const char* end = word;
  while (*end >= 'a' && *end <= 'z') ++end;
  const std::string_view w(word, static_cast<size_t>(end - word));
  for (const char* known : kPreprocessorWords)
    if (w == known) return end;
  return nullptr;
}

// A row of the mnemonic table, or the first base form that begins the text
// (rows and forms in their order) followed by its row's completers, each
// group taking its first alternative that matches, with nothing left over.
bool isMnemonic(std::string_view text) {
  const Ia64Tables& t = ia64Tables();
  // An exact row of the table wins before any completer parsing.
  if (t.mnemonics.Find(text)) return true;
  std::string_view rest = text;
  for (const CompleterRow& row : t.completers) {
    for (const std::string& base : row.bases) {
      if (!startsWith(rest, base)) continue;
      // rest shrinks as each part is matched. Example "br.call.sptk.many": ".call.sptk.many", then
      // ".sptk.many", then ".many", then empty, so it is a mnemonic.
      rest = after(rest, base);
      for (const CompleterGroup& group : row.groups) {
        bool matched = false;
        for (const std::string& alternative : group.alternatives) {
          if (startsWith(rest, alternative)) {
            rest = after(rest, alternative);
            matched = true;
            break;
          }
        }
        if (!matched && group.required) return false;
      }
      // Only the first base that begins the text decides the result; later bases and rows are not
      // tried.
      return rest.empty();
    }
  }
  return false;
}

// following is the character right after the name. The order is register, then mnemonic, then
// directive, then identifier. A '#' after the name rules out register and mnemonic but not
// directive, so "r5" is a Register and "r5#" an Identifier.
int ia64Classify(std::string_view text, char following) {
  const Ia64Tables& t = ia64Tables();
  if (following != '#') {
    if (t.registers.Find(text)) return TokenKind::Register;
    if (isMnemonic(text)) return TokenKind::Mnemonic;
  }
  if (t.directives.Find(text)) return TokenKind::Directive;
  return TokenKind::Identifier;
}

}  // namespace

// Forces the tables to be built; Scan calls it before scanning.
void InitIntelIa64Tables() { ia64Tables(); }

IntelIa64TableRows IntelIa64TableSizes() {
  const Ia64Tables& t = ia64Tables();
  // The counts are taken after the register ranges have been spelled out.
  return {t.directives.Size(), t.mnemonics.Size(), t.registers.Size()};
}

// A null text is no mnemonic.
bool IsIa64Mnemonic(const char* text) { return text && isMnemonic(text); }

LexerIA64::LexerIA64(const File& file, bool expandTabs) : Lexer(&file) {
  // The text is freed once the lexemes hold their own copies; a null text from an unreadable file
  // makes Scan's loop end at once.
  char* text = filLoad(file.GetPath());
  Scan(text, 1, 1, file.GetTabWidth(), expandTabs, false);
  memFree(text, "LexerIA64");
}

LexerIA64::LexerIA64(const char* text, int line, int column, int tabWidth, bool expandTabs) : Lexer(nullptr) {
  // raw is true, so every lexeme keeps the given line and column; with no file, positions carry a
  // null file.
  Scan(text, line, column, tabWidth, expandTabs, true);
}

LexerIA64::LexerIA64(const char* text, int /*state*/, int /*word*/, int line, int column, int tabWidth,
                     bool expandTabs)
    : Lexer(nullptr) {
  // The state and word arguments are accepted for the common constructor shape and ignored.
  Scan(text, line, column, tabWidth, expandTabs, false);
}

LexerIA64::~LexerIA64() = default;

void LexerIA64::Scan(const char* text, int line, int column, int tabWidth, bool expandTabs, bool raw) {
  InitIntelIa64Tables();
  // Keeps tab expansion at a positive width.
  if (tabWidth < 1) tabWidth = 1;
  // The kind table is one-based: a lexeme of kind k gets entry k-1.
  const Token* kinds = TokenKindsIA64(nullptr);
  Position position{line, column, GetFile()};
  // True at the start of the text too, so a '#' in the first column of the text counts as line
  // start.
  bool lineStart = true;
  for (const char* p = text; p && *p;) {
    const char* start = p;
    int kind;
    if (scanIsBlank(*p)) {
      while (scanIsBlank(*p)) ++p;
      kind = TokenKind::Whitespace;
    } else if (*p == '\n') {
      ++p;
      kind = TokenKind::Newline;
    } else if (scanIsNameStart(*p, true)) {
      while (scanIsNameChar(*p, true)) ++p;
      // A name beginning with '@' is a Constant. A name followed directly by ':' is a Label, and
      // the ':' is scanned next as Punctuation.
      if (*start == '@') kind = TokenKind::Constant;
      else if (*p == ':') kind = TokenKind::Label;
      else kind = ia64Classify(std::string_view(start, static_cast<size_t>(p - start)), *p);
    } else if (scanIsDigit(*p)) {
      p = ia64ScanNumber(p);
      kind = TokenKind::Constant;
    } else if (*p == '\'') {
      p = ia64ScanQuoted(p);
      kind = TokenKind::Constant;
    } else if (*p == '"') {
      p = ia64ScanQuoted(p);
      kind = TokenKind::String;
    } else if (p[0] == '/' && p[1] == '/') {
      while (*p && *p != '\n') ++p;
      kind = TokenKind::Comment;
    } else if (p[0] == '/' && p[1] == '*') {
      const char* close = std::strstr(p + 2, "*/");
      // An unterminated block comment runs to the end of the text.
      p = close ? close + 2 : p + std::strlen(p);
      kind = TokenKind::Comment;
    } else if (*p == '#' && lineStart && scanPreprocessorWord(p)) {
      p = scanPreprocessorWord(p);
      kind = TokenKind::Directive;
    } else {
      // The pairs "<<", ">>" and "==" are one lexeme; any other character is a one-character
      // Punctuation lexeme.
      const bool pair = (p[0] == '<' && p[1] == '<') || (p[0] == '>' && p[1] == '>') || (p[0] == '=' && p[1] == '=');
      p += pair ? 2 : 1;
      kind = TokenKind::Punctuation;
    }

    // Whitespace keeps the flag, so "  #define" still starts a line; anything else, comments
    // included, clears it until the next newline.
    if (kind == TokenKind::Newline) lineStart = true;
    else if (kind != TokenKind::Whitespace) lineStart = false;

    // The start is saved before CopyText, which is handed position and may move it past the copied
    // text.
    const Position at = position;
    std::string copy = CopyText(start, static_cast<size_t>(p - start), position, tabWidth, expandTabs, raw);
    AddLexeme(std::make_unique<LexemeIA64>(&kinds[kind - 1], copy.c_str(), at));
  }
}

}  // namespace Asm
