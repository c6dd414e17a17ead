/*
 * Writes one HTML page through a C stream. The constructor opens the path for writing with a 64
 * KiB full buffer, and every writer goes through put or printf, which do nothing while the file is
 * absent and record a failed write in writeFailed_. close combines that flag with the final flush,
 * the stream's error state and fclose to say whether the page reached the disk whole. The static
 * convert and address helpers share one table-driven loop, and link, title, option, area and
 * scriptSrc apply them before writing.
 */
#include "publish/html.h"

#include <cstdarg>
#include <cstddef>
#include <utility>

namespace {

// Null text counts as empty, so replaceChars, and with it convert and address, accept null and
// return "".
const char* textOrEmpty(const char* text) { return text ? text : ""; }

// The system identifiers of the HTML 4.01 document types.
const char* const kDtdVariant[] = {"", " Transitional", " Frameset"};
// Indexed by the same variant as kDtdVariant; doctype limits the variant to 0..2 so both lookups
// stay in range.
const char* const kDtdFile[] = {"strict.dtd", "loose.dtd", "frameset.dtd"};

struct Replacement {
  char c;
  const char* with;
};

// The text with each character of the table replaced by its text.
template <std::size_t N>
std::string replaceChars(const char* text, const Replacement (&table)[N]) {
  // Each source character is checked against the whole table and copied unchanged when nothing
  // matches. Example: convert("a<b") gives "a&lt;b". The loop reads the source text, never its own
  // output, so the '&' of an inserted reference is not escaped again.
  std::string out;
  for (const char* p = textOrEmpty(text); *p; ++p) {
    const Replacement* found = nullptr;
    for (const Replacement& r : table)
      if (r.c == *p) found = &r;
    if (found)
      out += found->with;
    else
      out += *p;
  }
  return out;
}

}  // namespace

// file_ stays null when fopen fails; failed() is then true and every writer does nothing.
Html::Html(std::string path) : path_(std::move(path)) {
  file_ = std::fopen(path_.c_str(), "w");
  // Most pages fit in one buffer and reach the file in one write.
  if (file_) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

Html::~Html() { close(); }

void Html::flush() {
  // A failed flush is remembered, so close still reports false even if its own flush succeeds.
  if (file_ && std::fflush(file_) != 0) writeFailed_ = true;
}

bool Html::close() {
  if (!file_) return false;
  // ok needs no earlier failed write, a successful final flush and a clear stream error flag; a
  // failing fclose also clears it. file_ is nulled either way, so a second close returns false.
  bool ok = !writeFailed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  if (std::fclose(file_) != 0) ok = false;
  file_ = nullptr;
  return ok;
}

std::string Html::convert(const char* text) {
  static const Replacement kText[] = {{'&', "&amp;"},  {'"', "&quot;"}, {'<', "&lt;"},  {'>', "&gt;"},
                                      {'\'', "&#39;"}, {'\\', "&#92;"}, {'/', "&#47;"}, {'+', "&#43;"}};
  return replaceChars(text, kText);
}

std::string Html::address(const char* text) {
  static const Replacement kAddress[] = {{'&', "&amp;"}, {'"', "&quot;"}, {'\'', "&#39;"}, {' ', "%20"}};
  return replaceChars(text, kAddress);
}

void Html::put(const char* text) {
  // fputs answers a negative value (EOF) on error; null text is skipped without marking a failure.
  if (file_ && text && std::fputs(text, file_) < 0) writeFailed_ = true;
}

// Nonzero open writes openTag only; zero writes closeTag and, when newlineAfterClose is set, a
// newline.
void Html::pair(int open, const char* openTag, const char* closeTag, bool newlineAfterClose) {
  if (open) {
    put(openTag);
  } else {
    put(closeTag);
    if (newlineAfterClose) put("\n");
  }
}

void Html::write(const char* text) { put(text); }

void Html::line(const char* text) {
  put(text);
  put("\n");
}

void Html::newline() { put("\n"); }

void Html::printf(const char* format, ...) {
  if (!file_) return;
  std::va_list args;
  va_start(args, format);
  // The format reaches vfprintf as given; the format attribute in the header lets the compiler
  // check each call's arguments.
  if (std::vfprintf(file_, format, args) < 0) writeFailed_ = true;
  va_end(args);
}

void Html::text(const char* text) { put(convert(text)); }

void Html::doctype(int variant) {
  // Any variant outside 0..2 falls back to 0, the strict type.
  if (variant < 0 || variant > 2) variant = 0;
  put("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01");
  put(kDtdVariant[variant]);
  put("//EN\" \"http://www.w3.org/TR/html4/");
  put(kDtdFile[variant]);
  put("\">");
}

void Html::html(int open) {
  if (open) {
    // Opening the document always writes the strict doctype first, then "<html>" on a new line.
    doctype(0);
    put("\n<html>");
  } else {
    put("</html>\n");
  }
}

void Html::head(int open) { pair(open, "<head>", "</head>\n", false); }

void Html::title(const char* text) {
  put("\n<title>");
  put(convert(text));
  put("</title>\n");
}

void Html::meta() { put("<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\n"); }

void Html::body(int open) { pair(open, "<body bgcolor='#ffffff' TEXT='#000000'>", "</body>", false); }

void Html::script(int open) { pair(open, "<script language='JavaScript'>\n", "</script>\n", false); }

void Html::scriptSrc(const char* source) {
  put("<script language='JavaScript' src='");
  put(address(source));
  put("'></script>\n");
}

void Html::bold(int open) { pair(open, "<b>", "</b>", false); }
void Html::italic(int open) { pair(open, "<i>", "</i>", false); }
void Html::underline(int open) { pair(open, "<u>", "</u>", false); }
void Html::pre(int open) { pair(open, "<pre>", "</pre>", true); }
void Html::list(int open) { pair(open, "<ul>", "</ul>", false); }
void Html::listItem(int open) { pair(open, "<li>", "</li>", true); }
void Html::center(int open) { pair(open, "<div align='center'>", "</div>", true); }
void Html::div(int open) { pair(open, "<div>", "</div>", false); }
void Html::fontPlain(int open) { pair(open, "<font>", "</font>", false); }

// attributes are written raw and only on the opening tag; the closing tag ignores them.
void Html::withAttributes(int open, const char* tag, const char* attributes) {
  put(open ? "<" : "</");
  put(tag);
  if (open && attributes) {
    put(" ");
    put(attributes);
  }
  put(">");
}

void Html::divAttr(int open, const char* attributes) { withAttributes(open, "div", attributes); }
void Html::font(int open, const char* attributes) { withAttributes(open, "font", attributes); }

void Html::br() { put("<br>\n"); }

void Html::lineBreak(const char* text) {
  put(text);
  put("\n<br>\n");
}

void Html::link(const char* address, const char* text, const char* target) {
  put("<a href='");
  // The Html:: qualifier is needed because the parameter named address hides the static member.
  put(Html::address(address));
  put("' target='");
  put(Html::address(target));
  put("'>");
  put(convert(text));
  put("</a>");
}

void Html::linkNewWindow(const char* address, const char* text) { link(address, text, "_blank"); }

void Html::imageLink(const char* address, const char* image) {
  put("<a href='");
  put(Html::address(address));
  put("'><img src='");
  put(Html::address(image));
  put("'></a>");
}

void Html::mailto(const char* address, const char* text) {
  put("<a href='mailto:");
  put(Html::address(address));
  put("'>");
  put(text);
  put("</a>");
}

void Html::option(const char* value, const char* label, int selected) {
  put("<OPTION ");
  if (selected) put("SELECTED ");
  put("VALUE='");
  put(convert(value));
  put("'>");
  put(convert(label));
  put("\n");
}

void Html::button(const char* value, const char* onClick) {
  put("<input type='button' value='");
  put(value);
  put("' onClick='");
  put(onClick);
  put("'>");
}

void Html::area(int x1, int y1, int x2, int y2, const char* address, const char* alt) {
  // Only the four coordinates go through the format; the address and ALT text go through the
  // escaping helpers.
  printf("<AREA SHAPE='rect' COORDS='%d,%d,%d,%d' HREF=\"", x1, y1, x2, y2);
  put(Html::address(address));
  put("\" ALT='");
  put(convert(alt));
  put("'>\n");
}

void Html::comment(const char* text) {
  put("<!-- ");
  put(text);
  put(" -->\n");
}

void Html::quote() { put("\""); }
