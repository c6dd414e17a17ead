// Annotated source pages: one page per source file with line numbers and
// anchors, syntax colours, a background for inactive lines and identifiers
// linked to their data dictionary entries; a frame page under the file's
// relative path; and the syntax colours of the C reports.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "asm/asm_lexer.h"
#include "cfront/preprocessor/file.h"
#include "cfront/kenc_host.h"
#include "cfront/kenc_parse.h"
#include "cfront/reports/report.h"
#include "cfront/reports/reporthtml.h"
#include "cfront/reports/reporthtml_state.h"
#include "kdb/model/kdb_category.h"
#include "kdb/model/kdb_lexer.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "util/memory/mem.h"
#include "util/text/report_pages.h"
#include "util/text/str.h"
#include "util/system/sysfile.h"

using namespace reporthtml;

namespace {

// The start of a line: its anchor, its number in the line-number colour,
// and a font tag of the colour the text goes on in.
void lineStartHtml(std::string& out, int line, const std::string& color) {
  out += "<a name=\"";
  appendNumber(out, line);
  out += "\"><font  color=\"#";
  out += state().named.lineNumber;
  out += "\" size=-1>";
  appendNumber(out, line, 5);
  out += "</font></a> <font color=\"#";
  out += color;
  out += "\">";
}

// Writes the annotated text of one file: tracks the column for tab
// expansion, the line number, the inactive state and the colour of the open
// font tag. The text is gathered and handed to the page in large pieces
// (flush writes the rest): a file has many short lexemes.
class SourceWriter {
 public:
  SourceWriter(Page& page, const int* starts, const int* ends, int ranges)
      : page_(page), starts_(starts), ends_(ends), ranges_(ranges) {
    const int tab = state().tabSize;
    tab_ = tab > 0 ? tab : 8;  // a tab size of 0 would never advance
  }

  bool inactive(int line) const {
    for (int i = 0; i < ranges_; ++i)
      if (line >= starts_[i] && line <= ends_[i]) return true;
    return false;
  }

  void firstLine() {
    out_ += "</font>";
    inactive_ = inactive(1);
    if (inactive_) out_ += "<div class=\"i\">";
    lineStart();
  }

  void lineStart() {
    lineStartHtml(out_, line_, current_);
    opened_ = current_;
  }

  void newline() {
    column_ = 0;
    ++line_;
    ++lineEnds_;
    const bool next = inactive(line_);
    if (inactive_ == next) {
      out_ += "</font>\n";
    } else if (next) {
      out_ += "</font>\n";
      out_ += "<div class=\"i\">";
    } else {
      out_ += "</font></div>";
    }
    inactive_ = next;
    lineStart();
    if (out_.size() >= kFlushSize) flush();
  }

  void whitespace(const char* text) {
    for (const char* p = text; *p; ++p) character(*p);
  }

  void text(const char* text) {
    // The colour is mostly the one already open: the exact comparison first.
    if (current_ != opened_ && strICmp(current_.c_str(), opened_.c_str()) != 0) {
      out_ += "</font><font color=\"#";
      out_ += current_;
      out_ += "\">";
      opened_ = current_;
    }
    for (const char* p = text; *p; ++p) character(*p);
  }

  void link(const std::string& html, int length) {
    out_ += html;
    column_ += length;
  }

  void flush() {
    page_.put(out_);
    out_.clear();
  }

  void setColor(const std::string& color) { current_ = color; }
  int lines() const { return lineEnds_; }
  int line() const { return line_; }

 private:
  void character(char c) {
    if (c == '\n') {
      newline();
    } else if (c == '\r') {
      // Line ends of DOS files: the newline that follows ends the line.
    } else if (c == '\t') {
      const int blanks = tab_ - column_ % tab_;
      out_.append(static_cast<size_t>(blanks), ' ');
      column_ += blanks;
    } else {
      reporthtml_AppendEscaped(out_, c);
      ++column_;
    }
  }

  static constexpr size_t kFlushSize = 64 * 1024;

  Page& page_;
  const int* starts_;
  const int* ends_;
  int ranges_;
  int tab_ = 8;
  int column_ = 0;
  int line_ = 1;
  int lineEnds_ = 0;
  bool inactive_ = false;
  std::string current_ = state().named.text;
  std::string opened_ = state().named.text;
  std::string out_;
};

// The common start of an annotated source page.
void writeStart(Page& page, KdbEntity* file, const char* path, bool cFamily) {
  const State& s = state();
  page.printf("<html><head><title>%s</title>", reporthtml_Escape(path).c_str());
  page.put("<style type=\"text/css\">");
  page.printf("div.i { background: #%s; }", s.named.inactive.c_str());
  if (cFamily)
    page.printf("a.0 { color: #%s; } <!-- default --> \n", s.named.text.c_str());
  else
    page.printf("a.0 { color: #%s; }", s.named.text.c_str());
  page.put("\n");
  page.put(reportColourClasses(s.colors));
  page.put("\n");
  page.put("</style>");
  page.printf("</head><body  bgcolor=\"#%s\" link=\"blue\" vlink=\"blue\">", s.named.background.c_str());
  const char* rel = kdbEntityRelname(file);
  if (!rel || !*rel) rel = path;
  page.printf("<font color=\"%s\">", s.named.text.c_str());
  page.printf("<h3>File: %s</h3>", reporthtml_Escape(rel).c_str());
  page.put("</font>");
  page.put("\n<SCRIPT>\n");
  page.printf(" defaultStatus = \"File: %s\";\n", scriptStringText(rel).c_str());
  page.put("</SCRIPT>\n");
  page.put("<pre>");
}

// The data dictionary link of an identifier in the source.
std::string identifierLink(int colorClass, KdbEntity* entity, const char* text) {
  std::string link = "<a class=\"";
  appendNumber(link, colorClass);
  link += "\" href=\"";
  appendDictionaryTarget(link, entity, reportEntityName(entity));
  link += "\">";
  link += reporthtml_Escape(text);
  link += "</a>";
  return link;
}

void endPage(Page& page, KdbEntity* file) {
  page.put("</font>");
  page.put("</pre></body></html>");
  page.close();
  reporthtml_create_htmlframe_file_for(file);
}

}  // namespace

int reporthtmlSourceAnnotate(KdbEntity* file, const char* path) {
  State& s = state();
  KdbEntity* declFile = kdbEntityDeclFile(file);
  if (!declFile) declFile = file;
  EntityCategories colourer(declFile);
  KdbLexer* lexer = nullptr;
  kdbLexerNewDefault(declFile, 1, &lexer);
  const int lines = lexer ? kdbLexerLines(lexer) : 0;
  int* starts = nullptr;
  int* ends = nullptr;
  const int ranges = kdbLookupInactiveLines(file, &starts, &ends);
  // The range arrays belong to the database module until its next call.
  const std::vector<int> first(starts, starts + (starts ? ranges : 0));
  const std::vector<int> last(ends, ends + (ends ? ranges : 0));

  Page page;
  if (!page.open(pagePath(reporthtml_SourcePage(file)))) {
    kdbLexerDelete(lexer);
    return 0;
  }
  writeStart(page, file, path, true);
  page.printf("<font color=\"%s\">", s.named.text.c_str());
  SourceWriter out(page, first.data(), last.data(), static_cast<int>(std::min(first.size(), last.size())));
  if (lines <= 0) {
    page.put("No information found for file in project database.");
  } else {
    out.firstLine();
    for (KdbLexeme* lexeme = kdbLexerFirst(lexer); lexeme && kdbLexemeToken(lexeme) != LEX_EOF;
         lexeme = kdbLexemeNext(lexeme)) {
      const char* text = kdbLexemeText(lexeme);
      switch (kdbLexemeToken(lexeme)) {
        case LEX_COMMENT: out.setColor(s.named.comment); break;
        case LEX_KEYWORD: out.setColor(s.named.keyword); break;
        case LEX_STRING: out.setColor(s.named.string); break;
        case LEX_PREPROCESSOR: out.setColor(s.named.preprocessor); break;
        case LEX_LITERAL:
        case LEX_OPERATOR:
        case LEX_PUNCTUATION: out.setColor(s.named.text); break;
        default: break;
      }
      switch (kdbLexemeToken(lexeme)) {
        case LEX_IDENTIFIER: {
          const char* category = colourer.CategoryAt(text, kdbLexemeLineBegin(lexeme), kdbLexemeColumnBegin(lexeme));
          KdbEntity* entity = kdbLexemeEntity(lexeme);
          if (entity && reporthtml_Linkable(entity)) {
            out.link(identifierLink(reporthtml_ColorClass(category), entity, text), strLen(text));
          } else {
            const char* color = category ? reporthtml_ColorLookup(category) : nullptr;
            out.setColor(color ? color : s.named.text);
            out.text(text);
          }
          break;
        }
        case LEX_WHITESPACE: out.whitespace(text); break;
        case LEX_NEWLINE: out.newline(); break;
        default: out.text(text); break;
      }
    }
    out.flush();
  }
  endPage(page, file);
  kdbLexerDelete(lexer);
  return lines;
}

namespace {

// The colour of an assembler lexeme: the user's colour of its token kind
// ("Assembly <kind>"), else the kind's own; the text colour for a kind
// without colour; the colour of the category of the entity it names
// before all.
std::string asmLexemeColor(const Asm::Lexeme* lexeme, EntityCategories& colourer, int line) {
  const State& s = state();
  std::string color = s.named.text;
  if (const Asm::Token* token = lexeme->GetToken(); token && token->HasColour()) {
    const std::string name = std::string("Assembly ") + token->GetName();
    if (const char* user = reporthtml_ColorLookup(name.c_str())) {
      color = user;
    } else {
      char own[8];
      std::snprintf(own, sizeof own, "%02X%02X%02X", token->GetRed() & 0xff, token->GetGreen() & 0xff,
                    token->GetBlue() & 0xff);
      color = own;
    }
  }
  if (const char* category = colourer.CategoryAt(lexeme->GetText(), line, lexeme->GetPosition().column - 1))
    if (const char* categoryColor = reporthtml_ColorLookup(category)) color = categoryColor;
  return color;
}

constexpr size_t kAsmFlushSize = 64 * 1024;

}  // namespace

int reporthtmlAsmAnnotate(KdbEntity* file, const char* path) {
  const State& s = state();
  KdbEntity* declFile = kdbEntityDeclFile(file);
  if (!declFile) declFile = file;
  EntityCategories colourer(declFile);
  int lineEnds = 0;
  char* text = fileLoadText(path, &lineEnds);
  Page page;
  if (!page.open(pagePath(reporthtml_SourcePage(file)))) {
    memFree(text, "reporthtmlAsmAnnotate");
    return 0;
  }
  writeStart(page, file, path, false);
  // Positions are tracked from line 1, column 1: the colourer finds the
  // entity a name refers to by its line and column.
  std::unique_ptr<Asm::Lexer> lexer =
      text && s.assembler ? s.assembler->CreateLexer(text, 0, 0, 1, 1, 8, false) : nullptr;
  if (lexer) {
    std::string out;
    std::string current = s.named.text;
    int line = 1;
    lineStartHtml(out, line, current);
    for (Asm::Lexeme* l = lexer->First(); l; l = lexer->Next()) {
      const std::string color = asmLexemeColor(l, colourer, line);
      if (color != current) {
        out += "</font><font color=\"#";
        out += color;
        out += "\">";
        current = color;
      }
      if (l->GetKind() == Asm::TokenKind::Newline) {
        // Each line closes its font tag, as the pages of C files do.
        out += "</font>\n";
        lineStartHtml(out, ++line, current);
      } else {
        out += reporthtml_Escape(l->GetText());
      }
      if (out.size() >= kAsmFlushSize) {
        page.put(out);
        out.clear();
      }
    }
    page.put(out);
  } else if (text) {
    page.putEscaped(text);
  }
  memFree(text, "reporthtmlAsmAnnotate");
  endPage(page, file);
  return 1 + lineEnds;
}

int reporthtmlAnnotatedSource(KdbEntity* file, const char* path) {
  const int language = kencFileLanguage(path, nullptr);
  if (language == 1 || language == 2) return reporthtmlSourceAnnotate(file, path);
  return reporthtmlAsmAnnotate(file, path);
}

void reporthtml_create_htmlframe_file_for(KdbEntity* file) {
  const State& s = state();
  const char* rel = kdbEntityRelname(file);
  if (!rel || !*rel) rel = kdbEntityLongname(file);
  std::string name = kdbEntityName(file) ? kdbEntityName(file) : "";
  {
    // The short name of a file entity may still carry directories.
    const size_t cut = name.find_last_of("/\\]");
    if (cut != std::string::npos) name = name.substr(cut + 1);
  }
  for (char& c : name)
    if (c == '.') c = '_';
  int depth = 0;
  const std::string sub = reporthtml_FrameDir(rel, &depth);
  const std::string dir = sub.empty() ? s.dir : s.dir + "/" + sub;
  if (!sub.empty() && sysfileMkdirs(dir.c_str()) != 0) {
    kencMsgReportFileError(dir.c_str());
    kencCancelled();
    return;
  }
  Page page;
  if (!page.open(dir + "/" + name + ".html")) return;
  const std::string shown = reporthtml_Escape(name.c_str());
  page.printf("<HTML><HEAD><TITLE>%s</TITLE></HEAD><FRAMESET COLS=\"100%%,*\" ROWS=\"100%%,*\"><FRAME SRC=\"",
              shown.c_str());
  for (int i = 0; i < depth; ++i) page.put("../");
  page.printf("%s.html\"></FRAMESET></HTML>\n", reportEntityAnchor(file));
  page.close();
}
