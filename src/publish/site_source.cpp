// The site's source pages and their style sheet.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_lexer.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/scan/lang_scan.h"
#include "publish/dirs.h"
#include "publish/html.h"
#include "publish/site_pages.h"
#include "publish/site_state.h"

namespace sitesrc {

// Pairs a colour name, as used in Zp_Colors entries and by siteTokenColourName, with the short CSS
// class that both the pages and srcStyles.css use.
struct ClassName {
  const char* colour;
  const char* cls;
};
// siteSrcClassName searches this table linearly and ignores case. Any name not listed falls back
// to "de", so unknown names share the class of "default".
const ClassName kClasses[] = {
    {"comment", "cm"},     {"identifier", "id"},   {"keyword", "kw"},      {"literal", "li"},
    {"operator", "op"},    {"preprocessor", "pp"}, {"punctuation", "pu"},  {"string", "st"},
    {"default", "de"},     {"inactive", "ia"},     {"linenumber", "ln"},
};

// A function-local static, so the cache is built on first use. It maps a file entity id to the
// siteHasSourcePage answer and keeps it until siteSourcePagesForget clears the map.
std::map<int, bool>& sourcePageKnown() {
  static std::map<int, bool> known;
  return known;
}

// Counts the decimal digits of a value: 0 to 9 give 1 and 1234 gives 4. A negative value also
// gives 1.
int digits(long value) {
  int n = 1;
  while (value >= 10) {
    value /= 10;
    ++n;
  }
  return n;
}

// One source page being written.
class SourcePage {
 public:
  // A tab size of zero or less falls back to 8, so piece never divides by zero. current_ starts as
  // "de", matching the font that the first lineBegin opens.
  SourcePage(Html& page, int fileId, bool colour, int width, int tabSize)
      : page_(page), fileId_(fileId), colour_(colour), width_(width), tabSize_(tabSize > 0 ? tabSize : 8) {}

  // Begins a line after the given lexeme (for line 1: at the first lexeme).
  void lineBegin(int line, KdbLexeme* next) {
    // The division's class comes from the lexeme that starts the line, so a line is marked
    // inactive only when that first lexeme is inactive.
    page_.write(next && kdbLexemeInactive(next) ? "<div class=ia>" : "<div class=de>");
    int numbers = 1;
    cProjGetZpLinenum(&numbers);
    if (numbers) page_.write(std::string(static_cast<size_t>(std::max(0, width_ - digits(line))) + 1, ' ').c_str());
    // The anchor is written even when numbering is off, so every line keeps a NAME target to jump
    // to; only its visible text is left out.
    page_.printf("<A NAME='%d' class=ln href='javascript:Xroot.viewSource(%d,%d);'>", line, fileId_, line);
    if (numbers) page_.printf("%d", line);
    page_.write("</A>");
    if (numbers) page_.write("  ");
    // Reopens the current colour class, because lineEnd closed the font together with the
    // division.
    if (colour_) page_.printf("<font class=%s>", current_.c_str());
  }

  void lineEnd() { page_.write(colour_ ? "</font></div>\n" : "</div>\n"); }

  // Writes one lexeme; line is the line being written, advanced past every
  // newline inside the lexeme. The colour class changes before a link
  // opens, and a link is closed at a line's end and opened again on the
  // next, so that the elements nest.
  void lexeme(KdbLexeme* lexeme, int* line) {
    // Null text counts as empty, and an empty lexeme writes nothing, not even a colour change.
    const std::string text = kdbLexemeText(lexeme) ? kdbLexemeText(lexeme) : "";
    if (text.empty()) return;
    const char* cls = siteSrcClassName(siteTokenColourName(kdbLexemeToken(lexeme)));
    // Switching class closes the open font and opens a new one. With colour on, lineBegin always
    // opened a font, so there is always one to close.
    if (colour_ && ::strcasecmp(cls, current_.c_str()) != 0) {
      current_ = cls;
      page_.printf("</font><font class=%s>", cls);
    }
    // Only published entities are linked, so every ibLoad here targets an entity page the site
    // writes.
    KdbEntity* entity = kdbLexemeEntity(lexeme);
    std::string open;
    if (entity && siteEntityIsPublished(entity))
      open = "<A HREF='javascript:Xroot.ibLoad(" + std::to_string(kdbEntityId(entity)) + ");'>";
    page_.write(open.c_str());
    int column = kdbLexemeColumnBegin(lexeme);
    size_t start = 0;
    // Each newline inside a lexeme, such as in a multi-line comment or string, ends the division.
    // The link is closed first so that </A> nests inside </div>, then it is reopened on the next
    // line.
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
      piece(text.substr(start, nl - start), &column);
      if (!open.empty()) page_.write("</A>");
      lineEnd();
      // The caller's line counter advances in place, so numbering stays right after multi-line
      // lexemes. The next line's inactive check uses the following lexeme.
      lineBegin(++*line, kdbLexemeNext(lexeme));
      page_.write(open.c_str());
      // Text after a newline starts at column 0, so tabs on a continuation line expand from the
      // line start.
      column = 0;
    }
    if (start < text.size()) piece(text.substr(start), &column);
    if (!open.empty()) page_.write("</A>");
  }

 private:
  // Text without tabs is written as is and only advances the column. Otherwise each tab becomes
  // spaces up to the next multiple of tabSize_.
  void piece(const std::string& text, int* column) {
    if (text.find('\t') == std::string::npos) {
      page_.text(text.c_str());
      *column += static_cast<int>(text.size());
      return;
    }
    std::string out;
    for (char c : text) {
      if (c == '\t') {
        // With tabSize_ 8, a tab at column 3 gives (0+1)*8-3 = 5 spaces and reaches column 8; a
        // tab at column 8 gives 8 spaces.
        const int n = (*column / tabSize_ + 1) * tabSize_ - *column;
        out.append(static_cast<size_t>(n), ' ');
        *column += n;
      } else {
        out += c;
        ++*column;
      }
    }
    page_.text(out.c_str());
  }

  Html& page_;
  const int fileId_;
  const bool colour_;
  const int width_;
  const int tabSize_;
  // The class of the open font element. Runs of lexemes with the same class add no markup.
  std::string current_ = "de";
};

}  // namespace sitesrc

const char* siteSrcClassName(const char* colourName) {
  for (const auto& entry : sitesrc::kClasses)
    if (colourName && ::strcasecmp(colourName, entry.colour) == 0) return entry.cls;
  return "de";
}

// Token kinds not listed, LEX_EOF among them, map to "default" and so to class "de".
const char* siteTokenColourName(int token) {
  switch (token) {
    case LEX_COMMENT: return "comment";
    case LEX_IDENTIFIER: return "identifier";
    case LEX_KEYWORD: return "keyword";
    case LEX_LITERAL: return "literal";
    case LEX_OPERATOR: return "operator";
    case LEX_PREPROCESSOR: return "preprocessor";
    case LEX_PUNCTUATION: return "punctuation";
    case LEX_STRING: return "string";
    default: return "default";
  }
}

// The entry must split into exactly five comma-separated fields. A sixth comma, or fewer than four
// commas, gives "".
std::string siteSrcStyleLine(const char* entry) {
  std::string fields[5];
  int n = 0;
  for (const char* p = entry ? entry : ""; *p; ++p) {
    if (*p == ',') {
      if (++n == 5) return "";
    } else {
      fields[n] += *p;
    }
  }
  if (n != 4) return "";
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    const long value = std::strtol(fields[2 + i].c_str(), &end, 10);
    // Each colour field must be a whole decimal number. Values outside 0 to 255 are clamped, so
    // "300" prints as ff.
    if (fields[2 + i].empty() || *end) return "";
    rgb[i] = static_cast<int>(std::clamp(value, 0L, 255L));
  }
  const char* cls = siteSrcClassName(fields[0].c_str());
  char line[96];
  // "linenumber" colours the anchors. A nonzero flag makes the colour the division's background;
  // otherwise it colours the text. For example, "comment,0,0,128,0" gives font.cm { color:#008000;
  // }.
  if (::strcasecmp(fields[0].c_str(), "linenumber") == 0)
    std::snprintf(line, sizeof line, "  a.%s { color:#%.2x%.2x%.2x; }\n", cls, rgb[0], rgb[1], rgb[2]);
  else if (std::atoi(fields[1].c_str()) != 0)
    std::snprintf(line, sizeof line, "  div.%s { background:#%.2x%.2x%.2x ;}\n", cls, rgb[0], rgb[1], rgb[2]);
  else
    std::snprintf(line, sizeof line, "  font.%s { color:#%.2x%.2x%.2x; }\n", cls, rgb[0], rgb[1], rgb[2]);
  return line;
}

int sitePutSrcStyles(const std::string& nav) {
  Html page(nav.empty() || nav.back() == '/' ? nav + "srcStyles.css" : nav + "/srcStyles.css");
  if (page.failed()) {
    std::printf("unable to open file %s\n", page.path().c_str());
    return 1;
  }
  page.line("  body { color:black; background:white; }");
  page.line("  div { white-space:pre; font-family:monospace; font-size:9pt; }");
  page.line("  a { text-decoration:underline; }");
  // These defaults come before the configured entries, so a later "default" entry overrides them
  // by stylesheet order.
  page.write("  font.de { color:#000000; }\n");
  page.write("  div.de { background:#ffffff; }\n");
  const char* const* colours = nullptr;
  int count = 0;
  cProjGetZpColors(&colours, &count, 0);
  // An entry not of the five-field form yields "", so it writes nothing.
  for (int i = 0; colours && i < count; ++i) page.write(siteSrcStyleLine(colours[i]).c_str());
  return 0;
}

// Both true and false answers are cached. A null file is answered without being cached.
bool siteHasSourcePage(KdbEntity* file) {
  if (!file) return false;
  auto& known = sitesrc::sourcePageKnown();
  const int id = kdbEntityId(file);
  auto at = known.find(id);
  if (at != known.end()) return at->second;
  const int kind = kdbEntityKind(file);
  // A file the lexer cannot read (kdbLexerCheck nonzero) gets no page, so its locations are never
  // linked.
  const bool page = kdbKindIsFile(kind) && !kdbKindIsUnknown(kind) && !kdbKindIsUnresolved(kind) &&
                    !kdbEntityIsStandard(file) && siteEntityIsPublished(file) && kdbLexerCheck(file) == 0;
  known.emplace(id, page);
  return page;
}

void siteSourcePagesForget() { sitesrc::sourcePageKnown().clear(); }

int sitePutSourceIfFile(const std::string& nav, KdbEntity* entity) {
  // The progress message comes first. A nonzero answer (stop asked or failure) is returned without
  // writing the page.
  const int kind = kdbEntityKind(entity);
  if (!entity || !kdbKindIsFile(kind) || kdbKindIsUnresolved(kind) || kdbKindIsUnknown(kind) ||
      kdbEntityIsStandard(entity))
    return 0;
  const char* rel = kdbEntityRelname(entity);
  if (int stop = siteInfoMsg(std::string("Processing ") + (rel ? rel : ""))) return stop;
  const int result = sitePutSourceFile(nav, entity);
  // A failed or stopped page sets stage 1, the stopped-or-failed stage.
  if (result) siteSetStage(1);
  return result;
}

int sitePutSourceFile(const std::string& nav, KdbEntity* file) {
  int colour = 1;
  cProjGetZpColor(&colour);
  KdbMetric* lines = kdbMetricLookup("CountLine");
  // The width is the digit count of CountLine plus one. Without that metric the width is 2.
  const int width = sitesrc::digits(lines ? static_cast<long>(kdbEntityMetricValue(file, lines)) : 0) + 1;
  int tabSize = 8;
  cProjGetZpTabsize(&tabSize);
  const std::string name = siteEntityName(file);

  KdbLexer* lexer = nullptr;
  // A lexer that cannot be made is reported and answers 0, so the site goes on without this page.
  const int status = kdbLexerNew(file, 1, &lexer, tabSize > 0 ? tabSize : 8, 1);
  if (status != 0 || !lexer) {
    std::printf("can't create lexer for \"%s\", %s\n", name.c_str(), kdbStatusName(status));
    return 0;
  }
  Html page(siteSourcePage(nav, kdbEntityId(file)));
  if (page.failed()) {
    // The lexer is released before returning so it is not left behind when the page fails.
    kdbLexerDelete(lexer);
    siteInfoMsg("unable to open file " + name + " for entity " + name);
    return 1;
  }
  page.html(1);
  page.write("<head>");
  page.scriptSrc("../root.js");
  page.script(1);
  page.write(("Xroot.sname = '" + siteJsString(name.c_str()) + "';\n").c_str());
  page.script(0);
  page.title(("Source: " + name).c_str());
  page.write("<link rel='stylesheet' type='text/css' href='../srcStyles.css'>\n</head>\n");
  page.write("<body bgcolor='#ffffff' TEXT='#000000' onLoad='Xroot.sourceLoaded(this)'>\n");

  sitesrc::SourcePage source(page, kdbEntityId(file), colour != 0, width, tabSize);
  KdbLexeme* lexeme = kdbLexerFirst(lexer);
  int line = 1;
  source.lineBegin(line, lexeme);
  int result = 0;
  int count = 0, lastCheck = 0;
  for (; lexeme && kdbLexemeToken(lexeme) != LEX_EOF; lexeme = kdbLexemeNext(lexeme)) {
    source.lexeme(lexeme, &line);
    // A stop request leaves the page short, but the closing tags below are still written.
    if (siteTick(++count, &lastCheck)) {
      result = 1;
      break;
    }
  }
  kdbLexerDelete(lexer);
  // Closes the font opened by the last lineBegin. The final </div> below closes that line's
  // division.
  if (colour) page.write("</font>");
  // Room below the last line, so that a line near the end can still be
  // scrolled to the top of the frame.
  page.write(std::string(60, '\n').c_str());
  page.write("</div>\n</body>\n</html>\n\n");
  return result;
}
