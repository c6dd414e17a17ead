/*
 * Turns MASM source into IA32 lexemes in a single pass: the first character picks each lexeme's
 * extent, and keyword tables then sort names into registers, mnemonics, directives, reserved words
 * and plain identifiers. A small state carried from lexeme to lexeme marks a statement's start,
 * the place after a comma, and a file name after include or includelib. That state is left on the
 * lexer at the end so a later text can be scanned on from it. The keyword tables are built once,
 * on first use, and shared by every lexer.
 */
#include "asm/asm_lexer_ia32.h"

#include <string_view>

#include "asm/asm_keywords.h"
#include "asm/asm_scan.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace Asm {

namespace {

// The MASM keyword lists in table order; a directive's number is its place
// in kMasmDirectives, counted from 1.
const char* const kMasmDirectives[] = {
    "%out", ".186", ".286", ".286c", ".286p", ".287", ".386", ".386c", ".386p", ".387", ".486",
    ".486p", ".586", ".586p", ".686", ".686p", ".8086", ".8087", ".k3d", ".mmx", ".xmm", ".alpha",
    ".break", ".code", ".const", ".continue", ".cref", ".data", ".data?", ".dosseg", ".else",
    ".elseif", ".endif", ".endw", ".err", ".err1", ".err2", ".errb", ".errdef", ".errdif",
    ".errdifi", ".erre", ".erridn", ".erridni", ".errnb", ".errndef", ".errnz", ".exit", ".fardata",
    ".fardata?", ".if", ".lall", ".lfcond", ".list", ".listall", ".listif", ".listmacro",
    ".listmacroall", ".model", ".msflost", ".no87", ".nocref", ".nolist", ".nolistif",
    ".nolistmacro", ".radix", ".repeat", ".sall", ".seq", ".sfcond", ".stack", ".startup",
    ".tfcond", ".until", ".untilcxz", ".while", ".xall", ".xcref", ".xlist", "alias", "align",
    "assume", "byte", "catstr", "comm", "comment", "db", "dd", "df", "dosseg", "dq", "dt", "dup",
    "dw", "dword", "echo", "else", "elseif", "elseif2", "elseifb", "elseifdef", "elseifdif",
    "elseifdifi", "elseife", "elseifidn", "elseifidni", "elseifnb", "elseifndef", "end", "endif",
    "endm", "endp", "ends", "eq", "equ", "even", "exitm", "extern", "externdef", "extrn", "for",
    "forc", "fword", "ge", "goto", "group", "gt", "high", "highword", "if", "if1", "if2", "ifb",
    "ifdef", "ifdif", "ifdifi", "ife", "ifidn", "ifidni", "ifnb", "ifndef", "include", "includelib",
    "instr", "invoke", "irp", "irpc", "label", "le", "length", "lengthof", "local", "low",
    "lowword", "lroffset", "lt", "macro", "mask", "mod", "name", "ne", "offset", "opattr", "option",
    "org", "oword", "page", "popcontext", "proc", "proto", "ptr", "public", "purge", "pushcontext",
    "qword", "real10", "real4", "real8", "record", "repeat", "rept", "sbyte", "sdword", "seg",
    "segment", "short", "size", "sizeof", "sizestr", "struc", "struct", "substr", "subtitle",
    "subttl", "sword", "tbyte", "textequ", "this", "title", "type", "typedef", "union", "while",
    "width", "word",
};

// Names in this list become Mnemonic lexemes unless the register list, which masmClassify checks
// first, also holds them.
const char* const kMasmMnemonics[] = {
    "aaa", "aad", "aam", "aas", "adc", "add", "and", "call", "cbw", "clc", "cld", "cli", "cmc",
    "cmp", "cmps", "cmpsb", "cmpsw", "cwd", "daa", "das", "dec", "div", "esc", "hlt", "idiv",
    "imul", "in", "inc", "int", "into", "iret", "iretf", "ja", "jae", "jb", "jbe", "jc", "jcxz",
    "je", "jg", "jge", "jl", "jle", "jmp", "jna", "jnae", "jnb", "jnbe", "jnc", "jne", "jng",
    "jnge", "jnl", "jnle", "jno", "jnp", "jns", "jnz", "jo", "jp", "jpe", "jpo", "js", "jz", "lahf",
    "lds", "lea", "leave", "les", "lods", "lodsb", "lodsw", "loop", "loope", "loopne", "loopnz",
    "loopz", "mov", "movs", "movsb", "movsw", "mul", "neg", "nop", "not", "or", "out", "pop",
    "popf", "push", "pushf", "pushw", "rcl", "rcr", "ret", "retf", "retn", "rol", "ror", "sahf",
    "sal", "sar", "sbb", "scas", "scasb", "scasw", "shl", "shr", "stc", "std", "sti", "stos",
    "stosb", "stosw", "sub", "test", "wait", "xchg", "xlat", "xlatb", "xor", "lock", "rep", "repe",
    "repne", "repnz", "repz", "outs", "outsb", "outsw", "popa", "pusha", "bound", "enter", "ins",
    "insb", "insw", "sgdt", "sidt", "sldt", "smsw", "str", "arpl", "clts", "lar", "lgdt", "lidt",
    "lldt", "lmsw", "lsl", "ltr", "verr", "verw", "bsf", "bsr", "bt", "btc", "btr", "bts", "cdq",
    "cmpsd", "cwde", "insd", "iretd", "iretdf", "jecxz", "lfs", "lgs", "lodsd", "loopd", "looped",
    "loopew", "loopned", "loopnew", "loopnzd", "loopnzw", "loopw", "loopzd", "loopzw", "lss",
    "movsd", "movsx", "movzx", "outsd", "popad", "popfd", "pushad", "pushd", "pushfd", "scasd",
    "seta", "setae", "setb", "setbe", "setc", "sete", "setg", "setge", "setl", "setle", "setna",
    "setnae", "setnb", "setnbe", "setnc", "setne", "setng", "setnge", "setnl", "setnle", "setno",
    "setnp", "setns", "setnz", "seto", "setp", "setpe", "setpo", "sets", "setz", "shld", "shrd",
    "stosd", "bswap", "cmpxchg", "invd", "invlpg", "wbinvd", "xadd", "f2xm1", "fabs", "fadd",
    "faddp", "fbld", "fbstp", "fchs", "fclex", "fcom", "fcomp", "fcompp", "fdecstp", "fdisi",
    "fdiv", "fdivp", "fdivr", "fdivrp", "feni", "ffree", "fiadd", "ficom", "ficomp", "fidiv",
    "fidivr", "fild", "fimul", "fincstp", "finit", "fist", "fistp", "fisub", "fisubr", "fld",
    "fld1", "fldcw", "fldenv", "fldenvw", "fldl2e", "fldl2t", "fldlg2", "fldln2", "fldpi", "fldz",
    "fmul", "fmulp", "fnclex", "fndisi", "fneni", "fninit", "fnop", "fnsave", "fnsavew", "fnstcw",
    "fnstenv", "fnstenvw", "fnstsw", "fpatan", "fprem", "fptan", "frndint", "frstor", "frstorw",
    "fsave", "fsavew", "fscale", "fsqrt", "fst", "fstcw", "fstenv", "fstenvw", "fstp", "fstsw",
    "fsub", "fsubp", "fsubr", "fsubrp", "ftst", "fwait", "fxam", "fxch", "fxtract", "fyl2x",
    "fyl2xp1", "fsetpm", "fcos", "fldenvd", "fnsaved", "fnstenvd", "fprem1", "frstord", "fsaved",
    "fsin", "fsincos", "fstenvd", "fucom", "fucomp", "fucompp", "fxrstor", "fxsave", "emms", "movd",
    "movq", "packssdw", "packsswb", "packuswb", "paddb", "paddd", "paddsb", "paddsw", "paddusb",
    "paddusw", "paddw", "pand", "pandn", "pcmpeqb", "pcmpeqd", "pcmpeqw", "pcmpgtb", "pcmpgtd",
    "pcmpgtw", "pmaddwd", "pmulhw", "pmullw", "por", "pslld", "psllq", "psllw", "psrad", "psraw",
    "psrld", "psrlq", "psrlw", "psubb", "psubd", "psubsb", "psubsw", "psubusb", "psubusw", "psubw",
    "punpckhbw", "punpckhdq", "punpckhwd", "punpcklbw", "punpckldq", "punpcklwd", "pxor", "movaps",
    "movups", "movhps", "movhlps", "movlps", "movlhps", "movmskps", "movss", "addps", "addss",
    "subps", "subss", "mulps", "mulss", "divps", "divss", "rcpps", "rcpss", "sqrtps", "sqrtss",
    "rsqrtps", "rsqrtss", "maxps", "maxss", "minps", "minss", "cmpps", "cmpss", "comiss", "ucomiss",
    "andps", "andnps", "orps", "xorps", "shufps", "unpckhps", "unpcklps", "cvtpi2ps", "cvtsi2ss",
    "cvtps2pi", "cvttps2pi", "cvtss2si", "cvttss2si", "ldmxcsr", "stmxcsr", "pavgb", "pavgw",
    "pextrw", "pinsrw", "pmaxub", "pmaxsw", "pminsw", "pminub", "pmovmskb", "pmulhuw", "psadbw",
    "pshufw", "maskmovq", "movntq", "movntps", "prefetch0", "prefetch1", "prefetch2", "sfence",
    "movapd", "movupd", "movhpd", "movlpd", "movmskpd", "addpd", "addsd", "mulpd", "mulsd", "subpd",
    "subsd", "divpd", "divsd", "sqrtpd", "sqrtsd", "maxpd", "maxsd", "minpd", "minsd", "andpd",
    "andnpd", "orpd", "xorpd", "cmppd", "comisd", "ucomisd", "shufpd", "unpckhpd", "unpcklpd",
    "cvtpd2pi", "cvttpd2pi", "cvtpi2pd", "cvtpd2dq", "cvttpd2dq", "cvtdq2pd", "cvtps2pd",
    "cvtpd2ps", "cvtss2sd", "cvtsd2ss", "cvtsd2si", "cvttsd2si", "cvtsi2sd", "cvtdq2ps", "cvtps2dq",
    "cvttps2dq", "movdqa", "movdqu", "movq2dq", "movdq2q", "pmuludq", "paddq", "psubq", "pshuflw",
    "pshufhw", "pshufd", "pslldq", "psrldq", "punpckhqdq", "punpcklqdq", "clflush", "lfence",
    "mfence", "pause", "maskmovdqu", "movntdq", "movntpd", "movnti", "fisttp", "lddqu", "addsubps",
    "addsubpd", "haddps", "hsubps", "haddpd", "hsubpd", "movshdup", "movsldup", "movddup",
    "monitor", "mwait", "cmova", "cmovae", "cmovb", "cmovbe", "cmovc", "cmove", "cmovg", "cmovge",
    "cmovl", "cmovle", "cmovna", "cmovnae", "cmovnb", "cmovnbe", "cmovnc", "cmovne", "cmovng",
    "cmovnge", "cmovnl", "cmovnle", "cmovno", "cmovnp", "cmovns", "cmovnz", "cmovo", "cmovp",
    "cmovpe", "cmovpo", "cmovs", "cmovz", "cmpxchg8b", "cpuid", "fcmovb", "fcmovbe", "fcmove",
    "fcmovnb", "fcmovnbe", "fcmovne", "fcmovnu", "fcmovu", "fcomi", "fcomip", "fucomi", "fucomip",
    "prefetchnta", "rdmsr", "rdpmc", "rdtsc", "rsm", "sysenter", "sysexit", "ud2", "wrmsr",
};

// Checked first by masmClassify, so a name in this list is always a Register.
const char* const kMasmRegisters[] = {
    "ah", "al", "ax", "bh", "bl", "bp", "bx", "ch", "cl", "cs", "cx", "dh", "di", "dl", "ds", "dx",
    "eax", "ebp", "ebx", "ecx", "edi", "edx", "eflags", "eip", "es", "esi", "esp", "si", "sp", "ss",
    "fs", "gs", "st", "st(0)", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "mm0",
    "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5",
    "xmm6", "xmm7", "mxcsr", "cr0", "cr1", "cr2", "cr3", "cr4", "dr0", "dr1", "dr2", "dr3", "dr4",
    "dr5", "dr6", "dr7",
};

// Checked last by masmClassify and reported as Reserved; overlaps such as "byte" or "dword", which
// also sit in kMasmDirectives, come out as Directive.
const char* const kMasmOperands[] = {
    "$", "?", "@b", "@f", "addr", "basic", "byte", "c", "carry?", "dword", "far", "far16", "far32",
    "fortran", "fword", "near", "near16", "near32", "overflow?", "parity?", "pascal", "qword",
    "real4", "real8", "real10", "sbyte", "sdword", "sign?", "stdcall", "sword", "syscall", "tbyte",
    "vararg", "word", "zero?",
};

// Also reported as Reserved; it is built with a different flag than the other four tables.
const char* const kMasmSymbols[] = {
    "@CatStr", "@code", "@CodeSize", "@Cpu", "@CurSeg", "@data", "@DataSize", "@Date", "@Environ",
    "@fardata", "@fardata7", "@FileCur", "@FileName", "@InStr", "@Interface", "@Line", "@Model",
    "@SizeStr", "@stack", "@SubStr", "@Time", "@Version", "@WordSize",
};

// Only the directive table carries numbers; the other tables are filled without one, so their
// entries only mark membership.
struct MasmTables {
  KeywordTable directives{true};
  KeywordTable mnemonics{true};
  KeywordTable registers{true};
  KeywordTable operands{true};
  KeywordTable symbols{false};

  MasmTables() {
    int number = 0;
    // The pre-increment gives "%out" number 1, so Find on a directive returns its place in
    // kMasmDirectives.
    for (const char* d : kMasmDirectives) directives.Add(d, ++number);
    for (const char* m : kMasmMnemonics) mnemonics.Add(m);
    for (const char* r : kMasmRegisters) registers.Add(r);
    for (const char* o : kMasmOperands) operands.Add(o);
    for (const char* s : kMasmSymbols) symbols.Add(s);
  }
};

// A function-local static is initialised once, even when the first calls are concurrent, and it
// lives for the rest of the process.
const MasmTables& masmTables() {
  static const MasmTables t;
  return t;
}

// Stops at the first character that is no name character and returns p unchanged when there is
// none.
const char* masmSkipName(const char* p) {
  while (scanIsNameChar(*p, false)) ++p;
  return p;
}

// A number: an optional sign, digits and the radix letters, and an optional
// fraction with an exponent.
const char* masmScanNumber(const char* p) {
  // A sign is taken only because Scan calls this after checking that a digit follows it.
  if (*p == '+' || *p == '-') ++p;
  return scanNumber(p, "hHtToOqQyYrR", false);
}

// A quoted string up to and including the closing quote, or to the end.
const char* masmScanQuoted(const char* p) {
  // Only the same quote character closes the string, so "it's" inside double quotes stays one
  // string. An unclosed string runs across newlines to the end of the text.
  const char quote = *p++;
  while (*p && *p != quote) ++p;
  return *p ? p + 1 : p;
}

// The kind of an identifier's text by the keyword tables.
int masmClassify(std::string_view text) {
  // The order of the tests settles overlaps: "byte", listed both as a directive and as an operand,
  // is a Directive because directives are tested before operands.
  const MasmTables& t = masmTables();
  if (t.registers.Find(text)) return TokenKind::Register;
  if (t.mnemonics.Find(text)) return TokenKind::Mnemonic;
  if (t.directives.Find(text)) return TokenKind::Directive;
  if (t.symbols.Find(text)) return TokenKind::Reserved;
  if (t.operands.Find(text)) return TokenKind::Reserved;
  return TokenKind::Identifier;
}

}  // namespace

// Forces the tables to be built; Scan calls it before any lookup.
void InitMasmIa32Tables() { masmTables(); }

MasmIa32TableRows MasmIa32TableSizes() {
  const MasmTables& t = masmTables();
  // The sizes come in the order directives, mnemonics, registers, operands, symbols.
  return {t.directives.Size(), t.mnemonics.Size(), t.registers.Size(), t.operands.Size(), t.symbols.Size()};
}

LexerIA32::LexerIA32(const File& file, bool expandTabs) : Lexer(&file) {
  char* text = filLoad(file.GetPath());
  Scan(text, MasmScan::StatementStart, 0, 1, 1, file.GetTabWidth(), expandTabs);
  memFree(text, "LexerIA32");
}

LexerIA32::LexerIA32(const char* text, int state, int word, int line, int column, int tabWidth, bool expandTabs)
    : Lexer(nullptr) {
  // Scans a text from a given state, carried word and start position, such as the state and word
  // an earlier lexer left. With no file, the positions carry a null file.
  Scan(text, state, word, line, column, tabWidth, expandTabs);
}

LexerIA32::~LexerIA32() = default;

int LexerIA32::DirectiveId(const Lexeme* lexeme) const {
  // Gives the directive's number from kMasmDirectives through the table's Find, or 0 for a null
  // lexeme.
  return lexeme ? masmTables().directives.Find(lexeme->GetText()) : 0;
}

void LexerIA32::Scan(const char* text, int state, int word, int line, int column, int tabWidth,
                     bool expandTabs) {
  InitMasmIa32Tables();
  // Raised because CopyText divides by the tab width.
  if (tabWidth < 1) tabWidth = 1;
  // kinds[k - 1] is the Token of kind k.
  const Token* kinds = TokenKindsIA32(nullptr);
  Position position{line, column, GetFile()};
  for (const char* p = text; p && *p;) {
    const char* start = p;
    int kind;
    // After include or includelib the next text is a file name. Blanks stay Whitespace and keep
    // this state, '<' opens an angle name, and anything else runs up to a blank, tab or newline as
    // one String.
    if (state == MasmScan::IncludeName) {
      if (scanIsBlank(*p)) {
        while (scanIsBlank(*p)) ++p;
        kind = TokenKind::Whitespace;
      } else if (*p == '<') {
        ++p;
        kind = TokenKind::Punctuation;
        state = MasmScan::AngleName;
      } else {
        while (*p && *p != ' ' && *p != '\t' && *p != '\n') ++p;
        kind = TokenKind::String;
        state = MasmScan::InStatement;
      }
    } else if (state == MasmScan::AngleName) {
      while (*p && !(p[0] == '>' && p[1] == '\n')) ++p;
      // The name runs up to a '>' that ends its line, so a '>' inside it stays part of the name:
      // "<a>b.inc>" followed by a newline gives Punctuation "<" and String "a>b.inc", then ">" and
      // the newline as lexemes of their own. Without such a '>', the name runs to the end of the
      // text.
      kind = TokenKind::String;
      state = MasmScan::InStatement;
    } else if (scanIsBlank(*p)) {
      while (scanIsBlank(*p)) ++p;
      kind = TokenKind::Whitespace;
    } else if (*p == '\n') {
      ++p;
      kind = TokenKind::Newline;
    } else if (scanIsNameStart(*p, false)) {
      // Every name starts as Identifier; its kind is settled from the keyword tables after the
      // label test below.
      p = masmSkipName(p);
      kind = TokenKind::Identifier;
    } else if (scanIsDigit(*p) || ((*p == '+' || *p == '-') && scanIsDigit(p[1]))) {
      // A sign joins a number only when a digit follows it, so "x-1" gives Identifier "x" and
      // Constant "-1".
      p = masmScanNumber(p);
      kind = TokenKind::Constant;
    } else if (*p == '\'' || *p == '"') {
      p = masmScanQuoted(p);
      kind = TokenKind::String;
    } else if (*p == ';') {
      while (*p && *p != '\n') ++p;
      // The comment stops before the newline, so the newline still becomes its own lexeme and ends
      // the statement.
      kind = TokenKind::Comment;
    } else if (*p == '.' || *p == '%') {
      // A '.' or '%' starts a directive only when it and the name after it form a listed
      // directive, like ".data" or "%out". Otherwise the character alone is Punctuation and the
      // name after it is scanned as the next lexeme.
      const char* end = masmSkipName(p + 1);
      if (masmTables().directives.Find(std::string_view(p, static_cast<size_t>(end - p)))) {
        p = end;
        kind = TokenKind::Directive;
      } else {
        ++p;
        kind = TokenKind::Punctuation;
      }
    } else {
      // Any other single character, a comma included, is one Punctuation lexeme.
      ++p;
      kind = TokenKind::Punctuation;
    }

    // A name directly followed by ':' at the start of a statement is a label.
    if (state == MasmScan::StatementStart && kind == TokenKind::Identifier && *p == ':') kind = TokenKind::Label;

    // The lexeme keeps the position where it starts, and CopyText then moves position past it for
    // the next lexeme.
    const Position at = position;
    std::string copy = CopyText(start, static_cast<size_t>(p - start), position, tabWidth, expandTabs, false);

    // The state moves on after each lexeme. The first lexeme that is neither whitespace nor
    // newline leaves StatementStart, and a newline ends a statement. A lexeme starting with ','
    // waits in AfterComma until something other than whitespace or a comment comes. A line ending
    // in a comma therefore carries on the statement: its newline turns AfterComma into
    // InStatement, not StatementStart.
    switch (state) {
      case MasmScan::StatementStart:
        if (kind != TokenKind::Whitespace && kind != TokenKind::Newline) state = MasmScan::InStatement;
        break;
      case MasmScan::AfterComma:
        if (kind != TokenKind::Whitespace && kind != TokenKind::Comment) state = MasmScan::InStatement;
        break;
      case MasmScan::InStatement:
        if (kind == TokenKind::Newline) state = MasmScan::StatementStart;
        else if (!copy.empty() && copy[0] == ',') state = MasmScan::AfterComma;
        break;
      default:
        break;
    }

    // The lookup comes only now, so a label keeps the Label kind even when its name is a keyword.
    if (kind == TokenKind::Identifier) kind = masmClassify(copy);
    if (kind == TokenKind::Directive) {
      // The directive may come from the '.' branch or from masmClassify. Include and includelib
      // switch to IncludeName, so the text that follows them is read as a file name.
      const int number = masmTables().directives.Find(copy);
      if (number == kMasmDirectiveInclude || number == kMasmDirectiveIncludelib) state = MasmScan::IncludeName;
    }
    // The lexeme stores its own copy of the text, with tabs expanded when asked.
    AddLexeme(std::make_unique<LexemeIA32>(&kinds[kind - 1], copy.c_str(), at));
  }
  // The final state and the unchanged word stay on the lexer, so a text cut inside a statement or
  // an include name can be continued by a lexer built with them.
  SetState(state, word);
}

}  // namespace Asm
