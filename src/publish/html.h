// One HTML output file of the published output.
//
// Every page the publishing run writes goes through an Html object: one
// operation per construct, written exactly as the site's pages expect them
// (the mixed case of some tags is part of the output). Paired constructs take
// a flag: nonzero opens, zero closes. Nothing is buffered beyond the C
// library's stream buffer and nothing checks the nesting.
//
// Escaping: text() escapes everything a reader sees (convert); titles,
// option labels and values and ALT texts are escaped the same way.
// Addresses are written as given except for the characters that would end
// or corrupt the attribute: quotes and '&' become character references and
// blanks become %20, all of which resolve to the same path. Nothing handed
// in is ever used as a format; printf is for the writers' own constant
// formats.
//
// A page that cannot be opened reports failed(); every operation on it then
// does nothing.
#pragma once

#include <cstdio>
#include <string>

class Html {
 public:
  explicit Html(std::string path);
  ~Html();
  Html(const Html&) = delete;
  Html& operator=(const Html&) = delete;

  bool failed() const { return file_ == nullptr; }
  const std::string& path() const { return path_; }
  void flush();
  // Flushes and closes the file; false when a write or the close failed (the
  // page did not reach the disk whole). The page is failed afterwards.
  bool close();

  // The text with '&', '"', '<', '>', '\'', '\\', '/' and '+' replaced by
  // character references ('&' first, so every result reads back as the
  // text).
  static std::string convert(const char* text);
  // An address as an attribute value: quotes, '&' and blanks replaced.
  static std::string address(const char* text);

  // Text.
  void write(const char* text);
  void line(const char* text);
  void newline();
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void text(const char* text);

  // Document frame.
  void doctype(int variant);  // 0 strict, 1 transitional, 2 frameset
  void html(int open);
  void head(int open);
  void title(const char* text);
  void meta();
  void body(int open);
  void script(int open);
  void scriptSrc(const char* source);

  // Paired tags.
  void bold(int open);
  void italic(int open);
  void underline(int open);
  void pre(int open);
  void list(int open);
  void listItem(int open);
  void center(int open);
  void div(int open);
  void fontPlain(int open);
  void divAttr(int open, const char* attributes);
  void font(int open, const char* attributes);

  // Single constructs.
  void br();
  void lineBreak(const char* text);
  void link(const char* address, const char* text, const char* target);
  void linkNewWindow(const char* address, const char* text);
  void imageLink(const char* address, const char* image);
  void mailto(const char* address, const char* text);
  void option(const char* value, const char* label, int selected);
  void button(const char* value, const char* onClick);
  void area(int x1, int y1, int x2, int y2, const char* address, const char* alt);
  void comment(const char* text);
  void quote();

 private:
  void put(const char* text);
  void put(const std::string& text) { put(text.c_str()); }
  void pair(int open, const char* openTag, const char* closeTag, bool newlineAfterClose);
  // "<tag attributes>" or "</tag>".
  void withAttributes(int open, const char* tag, const char* attributes);

  std::string path_;
  std::FILE* file_ = nullptr;
  bool writeFailed_ = false;
};
