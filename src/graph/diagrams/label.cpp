// Label formatting.
#include "graph/diagrams/label.h"

#include <algorithm>

// Returns the text untouched when both limits are 0. Otherwise a text longer than maxLength (when
// maxLength is above 2) is cut first: with maxLength 8, "abcdefghij" becomes "abcde...". Lines are
// then wrapped or truncated when length is set and either maxLength is set or the text is longer
// than length. Any other policy value leaves the text as it is.
std::string fmt_label(std::string text, int policy, int length, int maxLength, int tolerance,
                      const std::string& wrapChars) {
  if (length == 0 && maxLength == 0) return text;
  if (maxLength > 2 && static_cast<int>(text.size()) > maxLength) {
    text.resize(maxLength);
    text.replace(maxLength - 3, 3, "...");
  }
  if (length != 0 && (maxLength != 0 || static_cast<int>(text.size()) > length)) {
    if (policy == LABEL_TRUNCATE) return fmt_truncate(text, length);
    if (policy == LABEL_WRAP) return fmt_wrap(text, length, tolerance, wrapChars);
  }
  return text;
}

// Works line by line so that the '\n' breaks survive. A length of 0 or less leaves only the
// breaks, so "ab\ncd" becomes "\n".
std::string fmt_truncate(const std::string& text, int length) {
  std::string out;
  const size_t limit = length > 0 ? static_cast<size_t>(length) : 0;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    const size_t lineLength = (end == std::string::npos ? text.size() : end) - start;
    out.append(text, start, std::min(lineLength, limit));
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// With length 10, tolerance 5 and wrapChars " ", the text "alpha beta gamma" has no ',' in its
// first 10 characters. The search looks back from index 9, finds the blank at index 5 after 4
// steps, and emits "alpha \n". The rest, "beta gamma", fits. Unlike the wrap character, the ','
// search is not bounded by tolerance.
std::string fmt_wrap(const std::string& text, int length, int tolerance, const std::string& wrapChars) {
  if (length < 1) return text;
  std::string out;
  const size_t n = text.size();
  const size_t len = static_cast<size_t>(length);
  size_t cursor = 0;
  while (cursor < n) {
    // A line break within the next length + 1 characters, or a rest that fits.
    const size_t window = std::min(n, cursor + len + 1);
    const size_t newline = text.find('\n', cursor);
    if ((newline != std::string::npos && newline < window) || n - cursor <= len) {
      if (newline != std::string::npos && newline < window) {
        out.append(text, cursor, newline - cursor);
        out += '\n';
        cursor = newline + 1;
      } else {
        out.append(text, cursor, std::string::npos);
        break;
      }
    } else {
      const size_t end = cursor + len - 1;  // the last character that fits
      size_t breakAt = std::string::npos;
      for (size_t i = end + 1; i-- > cursor;)
        if (text[i] == ',') {
          breakAt = i;
          break;
        }
      if (breakAt == std::string::npos) {
        int examined = 0;
        // A tolerance of 0 or less skips this search. The character at cursor is never examined,
        // so a break always leaves at least one character on the line.
        for (size_t i = end; i > cursor && examined < tolerance; --i, ++examined)
          if (wrapChars.find(text[i]) != std::string::npos) {
            breakAt = i;
            break;
          }
      }
      if (breakAt == std::string::npos) breakAt = end;
      out.append(text, cursor, breakAt + 1 - cursor);
      out += '\n';
      cursor = breakAt + 1;
    }
    while (cursor < n && (text[cursor] == ' ' || text[cursor] == '\t')) ++cursor;
  }
  return out;
}

// Line breaks are turned into blanks before the runs are merged, so "a \n b" becomes "a b". A
// blank at the start is kept.
std::string titleClean(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// Only the width grows; the height is passed through. For shape 5 at fontSize 10 the width grows
// by 15. Either output pointer may be null.
void shapeExtent(int shape, int fontSize, int width, int height, int* outWidth, int* outHeight) {
  int w = width;
  switch (shape) {
    case 1:  // Hexagon
    case 6:  // Parallelogram
      w += 10;
      break;
    case 3:  // Octagon
      w += 16;
      break;
    case 5:  // Oval
      w += (3 * fontSize) / 2;
      break;
    default:
      break;
  }
  if (outWidth) *outWidth = w;
  if (outHeight) *outHeight = height;
}
