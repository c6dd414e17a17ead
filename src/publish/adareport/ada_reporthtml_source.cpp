// The annotated source pages of the Ada report site: the file's text with
// line numbers and anchors, coloured by token kind and entity category,
// inactive lines on their own background, identifiers linked to their data
// dictionary entries; a frame page at the file's mirrored path; and the
// annotation colours of the project.
#include <algorithm>
#include <memory>

#include "kdb/model/kdb_category.h"
#include "kdb/model/kdb_lexer.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/scan/lang_scan.h"
#include "publish/adareport/ada_reporthtml_state.h"
#include "util/system/sysfile.h"
#include "util/text/str.h"

namespace adarep {
namespace {

// Writes the opening of a font element whose color is the given hex text after a '#'; every caller
// pairs it with a later "</font>".
void appendColourOpening(std::string& out, const std::string& colour) {
  out += "<font color=\"#";
  out += colour;
  out += "\">";
}

// Writes one file's text: tracks the column for tabs, the line, whether the
// line is inactive and the colour of the open font element. The text is
// gathered and handed to the page in large pieces.
class SourceWriter {
 public:
  // A tab size of zero or less falls back to 8, so the column arithmetic in text never divides by
  // zero.
  SourceWriter(HtmlPage& page, std::vector<std::pair<int, int>> inactive)
      : page_(page), inactive_(std::move(inactive)), tab_(site().tabSize > 0 ? site().tabSize : 8) {}

  void firstLine() {
    out_ += "</font>";
    lineInactive_ = isInactive(1);
    if (lineInactive_) out_ += "<div class=\"i\">";
    lineStart();
  }

  void newline() {
    column_ = 0;
    ++line_;
    const bool next = isInactive(line_);
    if (lineInactive_ && !next)
      out_ += "</font></div>";
    else
      out_ += "</font>\n";
    if (next && !lineInactive_) out_ += "<div class=\"i\">";
    lineInactive_ = next;
    lineStart();
    if (out_.size() >= kFlushSize) flush();
  }

  // Only records the colour; text writes the font change when the colour differs from the open
  // one, so tokens of one colour share one font element.
  void setColour(const std::string& colour) { current_ = colour; }

  // Colours are compared without case. A tab pads to the next tab stop: with width 8 at column 3
  // it writes 5 blanks and the column becomes 8. A null text is treated as empty.
  void text(const char* text) {
    if (strICmp(current_.c_str(), written_.c_str()) != 0) {
      out_ += "</font>";
      appendColourOpening(out_, current_);
      written_ = current_;
    }
    for (const char* p = text ? text : ""; *p; ++p) {
      const char c = *p;
      if (c == '\n') {
        newline();
      } else if (c == '\r') {
        // The line feed that follows ends the line.
      } else if (c == '\t') {
        const int blanks = tab_ - column_ % tab_;
        out_.append(static_cast<size_t>(blanks), ' ');
        column_ += blanks;
      } else {
        htmlAppendEscaped(out_, c);
        ++column_;
      }
    }
  }

  // The HTML goes out as is, without touching the open font. Only the visible length advances the
  // column, so later tabs still line up.
  void link(const std::string& html, int length) {
    out_ += html;
    column_ += length;
  }

  void flush() {
    page_.put(out_);
    out_.clear();
  }

 private:
  // Ranges are inclusive at both ends and scanned linearly; overlapping ranges give the same
  // answer.
  bool isInactive(int line) const {
    return std::any_of(inactive_.begin(), inactive_.end(),
                       [line](const std::pair<int, int>& r) { return line >= r.first && line <= r.second; });
  }

  // The anchor named by the line number is the target of "#<line>" links. The number is
  // right-aligned in 5 columns, so 42 gets three blanks; longer numbers are not padded. The
  // current colour is then reopened and marked as written.
  void lineStart() {
    out_ += "<a name=\"";
    out_ += std::to_string(line_);
    out_ += "\"><font  color=\"#";
    out_ += site().named.lineNumber;
    out_ += "\" size=-1>";
    const std::string number = std::to_string(line_);
    if (number.size() < 5) out_.append(5 - number.size(), ' ');
    out_ += number;
    out_ += "</font></a> ";
    appendColourOpening(out_, current_);
    written_ = current_;
  }

  static constexpr size_t kFlushSize = 64 * 1024;

  HtmlPage& page_;
  std::vector<std::pair<int, int>> inactive_;
  int tab_;
  int column_ = 0;
  int line_ = 1;
  bool lineInactive_ = false;
  // Both colours start at the page's default text colour, matching the font that lineStart opens.
  std::string current_ = site().named.text;
  std::string written_ = site().named.text;
  std::string out_;
};

// The dictionary link of an identifier of the source.
std::string identifierLink(int colourClass, KdbEntity* entity, const char* text) {
  // With the project's full-names setting on and a long name present, the dictionary page is
  // looked up by the long name; the link text is still the source text.
  int fullnames = 0;
  adaProjGetRepFullnames(&fullnames);
  const char* longName = kdbEntityLongname(entity);
  const char* pagingName = fullnames && longName ? longName : text;
  return "<a class=\"" + std::to_string(colourClass) + "\" href=\"" + dictionaryTarget(entity, pagingName) + "\">" +
         htmlEscape(text) + "</a>";
}

}  // namespace

// Returns the lexer's line count. It returns 0 when there is no file or site directory, or when
// the page cannot be opened; in that last case no frame page is written.
int reporthtmlSourceAnnotate(KdbEntity* file, const char* longName) {
  SiteState& s = site();
  if (!file || s.dir.empty()) return 0;
  const std::unique_ptr<EntityCategories> colourer = std::make_unique<EntityCategories>(file);
  KdbLexer* lexer = nullptr;
  kdbLexerNewDefault(file, 1, &lexer);
  const int lines = lexer ? kdbLexerLines(lexer) : 0;
  const char* rel = kdbEntityRelname(file);
  // The heading shows the relative name, else the long name, else nothing.
  const std::string shown = rel && *rel ? rel : (longName ? longName : "");
  std::vector<std::pair<int, int>> inactive;
  {
    int* starts = nullptr;
    int* ends = nullptr;
    const int ranges = kdbLookupInactiveLines(file, &starts, &ends);
    // Either array being null yields no inactive ranges.
    for (int i = 0; i < ranges && starts && ends; ++i) inactive.emplace_back(starts[i], ends[i]);
  }

  HtmlPage page;
  if (!page.open(sitePath(ada_reportEntityIdText(file) + ".html"))) {
    kdbLexerDelete(lexer);
    return 0;
  }
  // The style block defines the inactive background and the numbered link classes of the
  // annotation colours that identifierLink refers to.
  std::string head = "<html><head><title>" + htmlEscape(longName) + "</title>";
  head += "<style type=\"text/css\">";
  head += "div.i { background: #" + s.named.inactive + "; }";
  head += "a.0 { color: #" + s.named.text + "; } !-- default \n";
  head += "\n";
  head += reportColourClasses(s.colours);
  head += "\n";
  head += "</style>";
  head += "</head><body  bgcolor=\"#" + s.named.background + "\" link=\"blue\" vlink=\"blue\">";
  appendColourOpening(head, s.named.text);
  head += "<h3>File: " + htmlEscape(shown.c_str()) + "</h3>";
  head += "</font>";
  head += "\n<SCRIPT>\n";
  head += " defaultStatus = \"File: " + scriptStringText(shown.c_str()) + "\";\n";
  head += "</SCRIPT>\n";
  head += "<pre>";
  // This font stays open; firstLine closes it, or the closing put does when there are no lines.
  appendColourOpening(head, s.named.text);
  page.put(head);

  // A null lexer also lands here, since lines is then 0.
  if (lines <= 0) {
    page.put("No information found for file in project database.");
  } else {
    SourceWriter out(page, std::move(inactive));
    out.firstLine();
    for (KdbLexeme* lexeme = kdbLexerFirst(lexer); lexeme && kdbLexemeToken(lexeme) != LEX_EOF;
         lexeme = kdbLexemeNext(lexeme)) {
      // A stop still closes the page properly and writes the frame.
      if (stopRequested()) break;
      const char* text = kdbLexemeText(lexeme);
      switch (kdbLexemeToken(lexeme)) {
        case LEX_COMMENT: out.setColour(s.named.comment); break;
        case LEX_KEYWORD: out.setColour(s.named.keyword); break;
        case LEX_PREPROCESSOR: out.setColour(s.named.preprocessor); break;
        case LEX_STRING: out.setColour(s.named.string); break;
        case LEX_LITERAL:
        case LEX_OPERATOR:
        case LEX_PUNCTUATION: out.setColour(s.named.text); break;
        // The continue keeps a newline token's text away from text, which would end the line a
        // second time.
        case LEX_NEWLINE: out.newline(); continue;
        // An identifier becomes a link only when it has an entity and a reference, and the entity
        // has a dictionary entry. References of kind "ada dotby" are linked only when dotRefLinks
        // is set. Any other identifier is coloured by its category, or gets the default colour.
        case LEX_IDENTIFIER: {
          const char* category = colourer->CategoryAt(text, kdbLexemeLineBegin(lexeme), kdbLexemeColumnBegin(lexeme));
          KdbEntity* entity = kdbLexemeEntity(lexeme);
          KdbReference* reference = kdbLexemeReference(lexeme);
          if (entity && reference && reporthtml_InDictionary(entity) &&
              (s.dotRefLinks || !kdbReferenceIsKind(reference, "ada dotby"))) {
            out.link(identifierLink(category ? reporthtml_ClassOf(category) : 0, entity, text), strLen(text));
            continue;
          }
          const char* colour = category ? reporthtml_ColourOf(category) : nullptr;
          out.setColour(colour ? colour : s.named.text);
          break;
        }
        // Other tokens keep the previous colour.
        default: break;
      }
      out.text(text);
    }
    out.flush();
  }
  // Closes the font that the last lineStart opened.
  page.put("</font>");
  page.put("</pre></body></html>");
  page.close();
  reporthtml_create_htmlframe_file_for(file);
  kdbLexerDelete(lexer);
  return lines;
}

// The frame page's name is the entity's short name after its last '/', '\\' or ']', with '.' and
// ':' turned into '_', so "main.adb" becomes "main_adb". It lies in the mirrored subdirectory, and
// its frame source climbs back with one "../" for each level of depth to reach the annotated page
// at the site root.
void reporthtml_create_htmlframe_file_for(KdbEntity* file) {
  const SiteState& s = site();
  if (!file || s.dir.empty()) return;
  const char* rel = kdbEntityRelname(file);
  if (!rel || !*rel) rel = kdbEntityLongname(file);
  std::string name = kdbEntityName(file) ? kdbEntityName(file) : "";
  // A short name that still carries directories keeps its last part.
  if (const size_t cut = name.find_last_of("/\\]"); cut != std::string::npos) name = name.substr(cut + 1);
  for (char& c : name)
    if (c == '.' || c == ':') c = '_';
  int depth = 0;
  const std::string sub = frameDirOf(rel, &depth);
  const std::string dir = sub.empty() ? s.dir : s.dir + "/" + sub;
  // When the subdirectory cannot be made, the error goes to the host and nothing is written.
  if (!sub.empty() && sysfileMkdirs(dir.c_str()) != 0) {
    sendFileError(dir.c_str());
    return;
  }
  HtmlPage page;
  if (!page.open(dir + "/" + name + ".html")) return;
  page.printf("<HTML><HEAD><TITLE>%s</TITLE></HEAD><FRAMESET COLS=\"100%%,*\" ROWS=\"100%%,*\"><FRAME SRC=\"",
              htmlEscape(name.c_str()).c_str());
  for (int i = 0; i < depth; ++i) page.put("../");
  page.printf("%s.html\"></FRAMESET></HTML>\n", ada_reportEntityIdText(file).c_str());
  page.close();
}

// ---- annotation colours ----

void SyntaxColors_Gethexcolorsfromformatlines(const char* const* lines, int count) {
  // Appends to the list without clearing it; reporthtml_ReadColours clears it first. A null array
  // adds nothing.
  for (int i = 0; i < count && lines; ++i) {
    site().colours.push_back(reportColourOfLine(lines[i]));
  }
}

const char* reporthtml_ColourOf(const char* name) { return reportColourOf(site().colours, name); }

int reporthtml_ClassOf(const char* name) { return reportColourClass(site().colours, name); }

const std::vector<AnnotateColour>& reporthtml_Colours() { return site().colours; }

// Rebuilds the list from the project's format lines, then derives from it the named colours that
// the source and dictionary pages read.
void reporthtml_ReadColours() {
  SiteState& s = site();
  s.colours.clear();
  const char* const* lines = nullptr;
  int count = 0;
  adaProjGetReportAnnotationColors(&lines, &count);
  SyntaxColors_Gethexcolorsfromformatlines(lines, count);
  s.named = sourcePageColours(s.colours);
}

// Only the list is emptied; the named colours keep their values.
void reporthtml_FreeColours() { site().colours.clear(); }

}  // namespace adarep
