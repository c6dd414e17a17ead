// The diagram image renderer.
#include "graph/diagrams/kgr.h"

#include <gd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "graph/diagrams/decl.h"
#include "graph/devices/device_file.h"
#include "graph/devices/fontfile.h"
#include "graph/graph_text.h"
#include "graph/diagrams/tree.h"
#include "graph/views/view.h"
#include "graph/views/viewprop.h"

namespace {

// ---- current font

struct CurrentFont {
  // Path of the located font file; nullopt when no candidate was found, and then drawText,
  // kgr_TextExtent and kgr_DrawString all do nothing.
  std::optional<std::string> file;
  int size = 10;
};

// Process-wide font state read by every measuring and drawing call, so kgr_TextMeasure::SetFont
// must run before any text gets an extent or ink.
CurrentFont& currentFont() {
  static CurrentFont font;
  return font;
}

// kgr_FontLocate hands out c_str() of this string, so the returned pointer holds only until the
// next successful locate overwrites it.
std::string& lastLocated() {
  static std::string path;
  return path;
}

// ---- option strings

struct OptionItem {
  // Set only when the item began with a bracketed name; kgr_optionConvertFromString applies such
  // items only when that name matches its section.
  std::optional<std::string> section;
  std::string name;
  std::string value;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
// Spaces count as name characters so names may hold inner blanks; the ends are trimmed afterwards.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == ' ';
}

// Strips spaces and tabs at both ends only; an all-blank text gives an empty string.
std::string trimmed(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && isBlank(text[a])) ++a;
  while (b > a && isBlank(text[b - 1])) --b;
  return text.substr(a, b - a);
}

// Splits text of the form `name = value; [section] name = value;` into items. Example: `a=1; [V] b
// = "x;y" ;` yields {a, "1"} and {V, b, "\"x;y\""}: the quotes stay in the value, and the ';'
// inside them does not end the item.
std::vector<OptionItem> parseOptions(const char* text) {
  std::vector<OptionItem> items;
  // A null text gives an empty list.
  if (!text) return items;
  const std::string s = text;
  size_t i = 0;
  while (i < s.size()) {
    OptionItem item;
    while (i < s.size() && isBlank(s[i])) ++i;
    // A '[' with no closing ']' takes the rest of the text as the section, leaving an item with no
    // name, which is then dropped.
    if (i < s.size() && s[i] == '[') {
      const size_t close = s.find(']', i + 1);
      const size_t stop = close == std::string::npos ? s.size() : close;
      item.section = s.substr(i + 1, stop - i - 1);
      i = close == std::string::npos ? s.size() : close + 1;
      while (i < s.size() && isBlank(s[i])) ++i;
    }
    const size_t nameStart = i;
    while (i < s.size() && (isNameChar(s[i]) || s[i] == '\t')) ++i;
    item.name = trimmed(s.substr(nameStart, i - nameStart));
    // An item with no '=' keeps an empty value.
    if (i < s.size() && s[i] == '=') {
      ++i;
      std::string value;
      bool quoted = false;
      for (; i < s.size() && (quoted || s[i] != ';'); ++i) {
        // A quote preceded by a backslash does not toggle quoting; quotes and backslashes are both
        // kept in the value.
        if (s[i] == '"' && (i == 0 || s[i - 1] != '\\')) quoted = !quoted;
        value += s[i];
      }
      item.value = trimmed(value);
    }
    // Whatever else the item holds is skipped up to its ';'.
    while (i < s.size() && s[i] != ';') ++i;
    if (i < s.size()) ++i;
    // Items with empty names, as from ";;" or "=x", are dropped.
    if (!item.name.empty()) items.push_back(std::move(item));
  }
  return items;
}

// ---- palette and drawing primitives

struct Canvas {
  gdImagePtr im = nullptr;
  // Maps the diagram's colour numbers to gd palette indices; entry 0 is the first colour
  // allocated.
  std::vector<int> palette;  // colour index -> palette index

  int colour(int index) const {
    // Out-of-range colour numbers fall back to gd index 0, the first allocated colour, which is
    // white in kgr_FileDrawTree.
    return index >= 0 && index < static_cast<int>(palette.size()) ? palette[index] : 0;
  }
};

// Allocates the colour or, once gd's palette is full, the closest entry.
int allocate(gdImagePtr im, int r, int g, int b) {
  // gdImageColorAllocate returns -1 when the palette has no free entry.
  const int index = gdImageColorAllocate(im, r, g, b);
  return index >= 0 ? index : gdImageColorClosest(im, r, g, b);
}

enum NodeShape : int { SHAPE_NONE = 0, SHAPE_HEXAGON = 1, SHAPE_OCTAGON = 3, SHAPE_OVAL = 5, SHAPE_PARALLELOGRAM = 6,
                       SHAPE_RECTANGLE = 7 };
enum NodeStyle : int { STYLE_DASHED = 1, STYLE_DOTTED = 2, STYLE_SOLID = 3 };
enum Placement : int { PLACE_CENTRE = 0, PLACE_BOTTOM = 1, PLACE_LEFT = 3, PLACE_RIGHT = 4, PLACE_TOP = 5 };

struct ShapeMetrics {
  // Corner insets of the hexagon, octagon and parallelogram, and the gap between the two outlines
  // of a double-size node.
  int hex = 0, oct = 0, para = 0, dbl = 0;
};

// Each value is a view property, with 0 when the property is absent.
ShapeMetrics shapeMetrics(const View* view, const OptionList* options) {
  return ShapeMetrics{propInt(view, 0, "DrawHex", options), propInt(view, 0, "DrawOct", options),
                      propInt(view, 0, "DrawPara", options), propInt(view, 0, "DrawDouble", options)};
}

struct Outline {
  gdImagePtr im;
  int colour;  // gd colour for outlines: the border or gdStyled

  // Joins consecutive points only; callers close a shape by repeating its first point.
  void polygon(const std::vector<gdPoint>& points) const {
    for (size_t i = 0; i + 1 < points.size(); ++i)
      gdImageLine(im, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour);
  }
  void rectangle(int x1, int y1, int x2, int y2) const { gdImageRectangle(im, x1, y1, x2, y2, colour); }
  // Each straight edge is shortened by r at both ends, and the corners are quarter arcs of radius
  // r (gd angles run clockwise from three o'clock).
  void rounded(int x1, int y1, int x2, int y2, int r) const {
    const int d = 2 * r;
    gdImageLine(im, x1 + r, y1, x2 - r, y1, colour);
    gdImageLine(im, x2, y1 + r, x2, y2 - r, colour);
    gdImageLine(im, x2 - r, y2, x1 + r, y2, colour);
    gdImageLine(im, x1, y2 - r, x1, y1 + r, colour);
    gdImageArc(im, x1 + r, y1 + r, d, d, 180, 270, colour);
    gdImageArc(im, x2 - r, y1 + r, d, d, 270, 360, colour);
    gdImageArc(im, x2 - r, y2 - r, d, d, 0, 90, colour);
    gdImageArc(im, x1 + r, y2 - r, d, d, 90, 180, colour);
  }
};

void fillPolygon(gdImagePtr im, std::vector<gdPoint> points, int fill) {
  gdImageFilledPolygon(im, points.data(), static_cast<int>(points.size()), fill);
}

// Fills the shape, then outlines it in the border colour or in the dashed or dotted gd style. Size
// 2 adds an inner outline inset by m.dbl, and slash draws a diagonal across the box.
void drawShape(gdImagePtr im, int x1, int y1, int x2, int y2, int border, int fill, int shape, int size, int slash,
               int style, const ShapeMetrics& m) {
  Outline out{im, border};
  if (style == STYLE_DASHED) {
    // Dashed: four pixels of border, then two of fill, repeating along every outline line.
    int pattern[6] = {border, border, border, border, fill, fill};
    gdImageSetStyle(im, pattern, 6);
    out.colour = gdStyled;
  } else if (style == STYLE_DOTTED) {
    // Dotted: border and fill pixels alternate.
    int pattern[2] = {border, fill};
    gdImageSetStyle(im, pattern, 2);
    out.colour = gdStyled;
  }
  const bool twice = size == 2;
  const int d = m.dbl, h = y2 - y1;
  switch (shape) {
    case SHAPE_HEXAGON: {
      // Left and right points sit at the vertical middle; the top and bottom edges are inset by c.
      const int c = m.hex, mid = y1 + (y2 - y1) / 2;
      const std::vector<gdPoint> p{{x1, mid}, {x1 + c, y1}, {x2 - c, y1}, {x2, mid}, {x2 - c, y2}, {x1 + c, y2}, {x1, mid}};
      fillPolygon(im, p, fill);
      out.polygon(p);
      if (twice) {
        // Shrinks the inner corner inset so the inner slants stay parallel to the outer ones.
        // Example: h=40, d=4, c=10 gives (20-4)*10/20 = 8, so e = 8-10+4 = 2, and the inner
        // top-left corner sits at x1+12, y1+4.
        const int e = static_cast<int>((h / 2.0 - d) * c / (h / 2.0)) - c + d;
        out.polygon({{x1 + d, mid}, {x1 + c + e, y1 + d}, {x2 - c - e, y1 + d}, {x2 - d, mid}, {x2 - c - e, y2 - d},
                     {x1 + c + e, y2 - d}, {x1 + d, mid}});
      }
      break;
    }
    case SHAPE_OCTAGON: {
      const int c = m.oct;
      const std::vector<gdPoint> p{{x1 + c, y1}, {x2 - c, y1}, {x2, y1 + c}, {x2, y2 - c}, {x2 - c, y2},
                                   {x1 + c, y2}, {x1, y2 - c}, {x1, y1 + c}, {x1 + c, y1}};
      fillPolygon(im, p, fill);
      out.polygon(p);
      if (twice) {
        // Horizontal shift of the inner octagon's corners. Example: d=4 gives 4-1.656, which
        // truncates to 2, so the inner top edge starts at x1+c+2, y1+4.
        const int k = static_cast<int>(d - d * 0.414);
        out.polygon({{x1 + c + k, y1 + d}, {x2 - c - k, y1 + d}, {x2 - d, y1 + c + k}, {x2 - d, y2 - c - k},
                     {x2 - c - k, y2 - d}, {x1 + c + k, y2 - d}, {x1 + d, y2 - c - k}, {x1 + d, y1 + c + k},
                     {x1 + c + k, y1 + d}});
      }
      break;
    }
    case SHAPE_OVAL: {
      // The corner radius is a quarter of the shorter side; an 80×20 box gets 5.
      const int r = std::min(x2 - x1, y2 - y1) / 4;
      gdImageFilledRectangle(im, x1, y1, x2, y2, fill);
      out.rounded(x1, y1, x2, y2, r);
      if (twice) out.rounded(x1 + d, y1 + d, x2 - d, y2 - d, r);
      break;
    }
    case SHAPE_PARALLELOGRAM: {
      const int c = m.para;
      // The parallelogram reaches c beyond the box on both sides: bottom-left at x1-c, top-right
      // at x2+c.
      const std::vector<gdPoint> p{{x1 - c, y2}, {x1 + c, y1}, {x2 + c, y1}, {x2 - c, y2}, {x1 - c, y2}};
      fillPolygon(im, p, fill);
      out.polygon(p);
      // The h != 0 test keeps the division below from dividing by zero.
      if (twice && h != 0) {
        // Example: h=20, d=4, c=10 gives a = 12*10/20 - 10 = -4, so i=8 and j=0. The inner edge
        // runs from (x1-2, y2-4) to (x1+10, y1+4), parallel to the outer one.
        const double a = (static_cast<double>(h) - 2 * d) * c / h - c;
        const int i = static_cast<int>(d - a), j = static_cast<int>(d + a);
        out.polygon({{x1 - c + i, y2 - d}, {x1 + c + j, y1 + d}, {x2 + c - i, y1 + d}, {x2 - c - j, y2 - d},
                     {x1 - c + i, y2 - d}});
      }
      break;
    }
    case SHAPE_RECTANGLE:
      gdImageFilledRectangle(im, x1, y1, x2, y2, fill);
      out.rectangle(x1, y1, x2, y2);
      if (twice) out.rectangle(x1 + d, y1 + d, x2 - d, y2 - d);
      break;
    default:
      break;
  }
  // The slash always uses the solid border colour, whatever the style, and is drawn over the
  // outline from bottom-left to top-right.
  if (slash) gdImageLine(im, x1, y2, x2, y1, border);
}

// The tip is at (x, y), and the base lies length pixels back from the pointing direction.
// Directions 1–4 point up, right, down and left; any other value draws nothing.
void drawArrow(gdImagePtr im, int x, int y, int direction, int length, int width, int colour) {
  gdPoint p[4];
  switch (direction) {
    case 1: p[1] = {x - width, y + length}, p[2] = {x + width, y + length}; break;
    case 2: p[1] = {x - length, y - width}, p[2] = {x - length, y + width}; break;
    case 3: p[1] = {x - width, y - length}, p[2] = {x + width, y - length}; break;
    case 4: p[1] = {x + length, y - width}, p[2] = {x + length, y + width}; break;
    default: return;
  }
  // The tip is repeated so the polygon closes.
  p[0] = p[3] = {x, y};
  gdImageFilledPolygon(im, p, 4, colour);
}

// Centres the text by default, or sets it flush left or right. The y passed to kgr_DrawString is
// the baseline, and font.size stands in for the ascent. Example: a box from y 0 to 30 with text
// height 12 and size 10 puts the centred baseline at 0+10+9 = 19.
void drawText(gdImagePtr im, const DiagBox& box, int horizontal, int vertical, const std::string& text, int colour) {
  const CurrentFont& font = currentFont();
  if (text.empty() || !font.file) return;
  int w = 0, h = 0;
  kgr_TextExtent(text.c_str(), &w, &h);
  int x = box.x1 + (box.x2 - box.x1 - w) / 2;
  if (horizontal == PLACE_LEFT) x = box.x1;
  else if (horizontal == PLACE_RIGHT) x = box.x2 - w;
  int y = box.y1 + font.size + (box.y2 - box.y1 - h) / 2;
  // Bottom placement puts the baseline on y2; top placement puts it font.size below y1.
  if (vertical == PLACE_BOTTOM) y = box.y2;
  else if (vertical == PLACE_TOP) y = box.y1 + font.size;
  kgr_DrawString(im, x, y, text.c_str(), colour);
}

// Negative coordinates mean no marker. Sizes 6 to 8 draw a 5×5 square with one extra pixel beyond
// each side; other sizes draw a filled circle of that diameter.
void drawMarker(gdImagePtr im, int x, int y, int size, int colour) {
  if (x < 0 || y < 0) return;
  if (size >= 6 && size <= 8) {
    gdImageFilledRectangle(im, x - 2, y - 2, x + 2, y + 2, colour);
    gdImageSetPixel(im, x, y - 3, colour);
    gdImageSetPixel(im, x - 3, y, colour);
    gdImageSetPixel(im, x + 3, y, colour);
    gdImageSetPixel(im, x, y + 3, colour);
  } else {
    gdImageFilledEllipse(im, x, y, size, size, colour);
  }
}

// Moves a box stored relative to an origin; note that tree_boxOffset takes the box last.
DiagBox offset(const DiagBox& box, int dx, int dy) { return tree_boxOffset(dx, dy, box); }

}  // namespace

// ---- fonts and measuring

const char* kgr_FontLocate(const char* name) {
  const std::optional<std::string> found = graph_font::locate(name);
  if (!found) return nullptr;
  lastLocated() = *found;
  return lastLocated().c_str();
}

// Tries the given name, then the three fallback file names in order, skipping a null name, and
// returns the first one located or null.
const char* kgr_FontFind(const char* name) {
  for (const char* candidate : {name, "default.ttf", "times.ttf", "cetus.ttf"})
    if (candidate)
      if (const char* found = kgr_FontLocate(candidate)) return found;
  return nullptr;
}

void kgr_TextExtent(const char* text, int* width, int* height) {
  *width = *height = 0;
  const CurrentFont& font = currentFont();
  // Width and height stay 0 for null or empty text, no font, or a non-positive size.
  if (!text || !*text || !font.file || font.size <= 0) return;
  // The same labels come back in diagram after diagram; gd measures each
  // glyph through FreeType's hinting every time, so extents are remembered
  // (a bounded number of them) by font, size and text.
  static std::unordered_map<std::string, std::pair<int, int>> extents;
  std::string key = *font.file;
  // NUL separators keep keys distinct: size 1 with text "0x" and size 10 with text "x" would
  // otherwise both read "10x".
  key.append(1, '\0').append(std::to_string(font.size)).append(1, '\0').append(text);
  auto it = extents.find(key);
  if (it == extents.end()) {
    int brect[8];
    std::pair<int, int> extent{0, 0};
    // gd's box lists the lower-left, lower-right, upper-right and upper-left corners, so the
    // extent is lower-right minus upper-left. A failed measure is cached as 0×0 too.
    if (graph_font::boundingBox(*font.file, font.size, text, brect))
      extent = {brect[2] - brect[6], brect[3] - brect[7]};
    // The whole cache is dropped once it reaches the bound, rather than evicting single entries.
    if (extents.size() >= 200000) extents.clear();
    it = extents.emplace(std::move(key), extent).first;
  }
  *width = it->second.first;
  *height = it->second.second;
}

namespace {

// The pixels gd sets for a text drawn without anti-aliasing, relative to the
// drawing point.
using Stamp = std::vector<std::pair<int, int>>;

// Uses the same key scheme as kgr_TextExtent. The returned reference lives in the map and is used
// at once by kgr_DrawString, since a later clear would drop it.
const Stamp& stampOf(const std::string& file, int size, const char* text) {
  static std::unordered_map<std::string, Stamp> stamps;
  std::string key = file;
  key.append(1, '\0').append(std::to_string(size)).append(1, '\0').append(text);
  auto it = stamps.find(key);
  if (it != stamps.end()) return it->second;
  if (stamps.size() >= 50000) stamps.clear();
  Stamp stamp;
  int brect[8];
  if (graph_font::boundingBox(file, size, text, brect)) {
    // Rendered once into a scratch image with room to spare around gd's box.
    const int minX = std::min({brect[0], brect[2], brect[4], brect[6]});
    const int maxX = std::max({brect[0], brect[2], brect[4], brect[6]});
    const int minY = std::min({brect[1], brect[3], brect[5], brect[7]});
    const int maxY = std::max({brect[1], brect[3], brect[5], brect[7]});
    const int margin = size + 4;
    // The scratch image is gd's box plus a margin of size+4 on every side, so glyph pixels outside
    // the reported box are still captured.
    gdImagePtr scratch = gdImageCreate(maxX - minX + 2 * margin, maxY - minY + 2 * margin);
    if (scratch) {
      // The first allocated colour, index 0, is the scratch background.
      gdImageColorAllocate(scratch, 255, 255, 255);
      const int ink = gdImageColorAllocate(scratch, 0, 0, 0);
      const int ox = margin - minX, oy = margin - minY;
      gdFTStringExtra extra{};
      extra.flags = gdFTEX_LINESPACE;
      extra.linespacing = 1.05;
      int drawn[8];
      // Passing the negated ink index turns off gd's anti-aliasing, so each pixel is exactly ink
      // or background, as the scan below requires.
      gdImageStringFTEx(scratch, drawn, -ink, file.c_str(), size, 0.0, ox, oy, text, &extra);
      for (int y = 0; y < gdImageSY(scratch); ++y)
        for (int x = 0; x < gdImageSX(scratch); ++x)
          if (gdImagePalettePixel(scratch, x, y) == ink) stamp.emplace_back(x - ox, y - oy);
      gdImageDestroy(scratch);
    }
  }
  // A failed measure or render stores an empty stamp, so that text draws nothing and is not
  // rendered again.
  return stamps.emplace(std::move(key), std::move(stamp)).first->second;
}

}  // namespace

// Positive colours are drawn by setting the cached stamp's pixels, without calling FreeType again
// for text already seen.
void kgr_DrawString(gdImagePtr image, int x, int y, const char* text, int colour) {
  const CurrentFont& font = currentFont();
  if (!image || !text || !*text || !font.file || font.size <= 0) return;
  if (colour <= 0) {
    // gd anti-aliases a colour of 0 whatever its sign: drawn by gd itself.
    gdFTStringExtra extra{};
    extra.flags = gdFTEX_LINESPACE;
    extra.linespacing = 1.05;
    int brect[8];
    // A negative colour c is passed on as -c, so calling with -3 draws colour 3 anti-aliased.
    gdImageStringFTEx(image, brect, -colour, font.file->c_str(), font.size, 0.0, x, y, text, &extra);
    return;
  }
  for (const auto& [dx, dy] : stampOf(*font.file, font.size, text)) gdImageSetPixel(image, x + dx, y + dy, colour);
}

int kgr_TextMeasure::FontSize() { return currentFont().size; }

void kgr_TextMeasure::SetFont(const char* name, int size) {
  CurrentFont& font = currentFont();
  const char* found = kgr_FontFind(name);
  font.file = found ? std::optional<std::string>(found) : std::nullopt;
  // Non-positive sizes become 10. A name that cannot be located clears the file, so text then has
  // zero extent and draws nothing.
  font.size = size > 0 ? size : 10;
}

// The two trailing arguments are ignored.
void kgr_TextMeasure::MeasureText(const char* text, int* width, int* height, int, int) {
  kgr_TextExtent(text, width, height);
}

// ---- options

OptionList* kgr_optionConvertFromString(const char* text, const char* section, OptionList* list) {
  // Unsectioned items are applied first, then the items whose section matches case-insensitively,
  // so section values override general ones whatever their order in the text.
  const std::vector<OptionItem> items = parseOptions(text);
  for (const OptionItem& item : items)
    if (!item.section) optionSetValuePartial(list, item.name.c_str(), item.value.c_str(), 1);
  // With a null section, only unsectioned items apply.
  if (section)
    for (const OptionItem& item : items)
      if (item.section && graph_text::iequals(*item.section, section))
        optionSetValuePartial(list, item.name.c_str(), item.value.c_str(), 1);
  return list;
}

// ---- images

gdImagePtr kgr_FileDrawTree(Diagram* diagram) {
  TreeDiag* tree = treeOf(diagram);
  // Returns null when the diagram is not a tree or has no area.
  if (!tree || tree->width <= 0 || tree->height <= 0) return nullptr;
  Canvas canvas;
  canvas.im = gdImageCreate(tree->width, tree->height);
  if (!canvas.im) return nullptr;
  gdImagePtr im = canvas.im;
  // The first allocation is gd's background and the palette's entry 0. Colours 1 to
  // drawColorCount() follow in order.
  canvas.palette.push_back(allocate(im, 255, 255, 255));
  for (int i = 1, n = drawColorCount(); i <= n; ++i) {
    int r, g, b;
    drawColorGet(i, &r, &g, &b);
    canvas.palette.push_back(allocate(im, r, g, b));
  }

  // Relations are drawn before nodes, so node shapes cover the line ends.
  for (const auto& relation : tree->relations) {
    if (!tree_relationVisible(relation.get())) continue;
    int x[20], y[20];
    const int n = tree_relationPoints(tree, relation.get(), x, y, 1);
    const int colour = canvas.colour(relation->colour);
    for (int i = 0; i + 1 < n; ++i) gdImageLine(im, x[i], y[i], x[i + 1], y[i + 1], colour);
    // Tree relations keep no arrow direction: no arrowheads.
  }

  const ShapeMetrics metrics = shapeMetrics(diagram->view, diagram->options.get());
  for (const auto& owned : tree->nodes) {
    const DiagTreeNode* node = owned.get();
    if (!tree_nodeVisible(node)) continue;
    const DiagBox& b = node->box;
    drawShape(im, b.x1, b.y1, b.x2, b.y2, canvas.colour(node->borderColour), canvas.colour(node->background),
              node->shape, node->size, node->slash, node->style, metrics);
    // Expand markers appear only on collapsed nodes.
    if (node->state == TREE_COLLAPSED)
      drawMarker(im, node->markerX, node->markerY, tree->expandSize, canvas.colour(node->expandColour));
    const int text = canvas.colour(node->textColour);
    // Text boxes are stored relative to the node's top-left corner.
    const DiagBox textBox = offset(node->textBox, b.x1, b.y1);
    // With a subview, the node label sits top-left and each sub-label is centred in its own box.
    if (tree->subview) {
      drawText(im, textBox, PLACE_LEFT, PLACE_TOP, node->label, text);
      for (const TreeSub& sub : node->subs)
        drawText(im, offset(sub.box, b.x1, b.y1), PLACE_CENTRE, PLACE_CENTRE, sub.label, text);
    } else {
      drawText(im, textBox, PLACE_CENTRE, PLACE_CENTRE, node->label, text);
    }
  }
  return im;
}

gdImagePtr kgr_FileDrawDecl(Diagram* diagram) {
  DeclDiag* decl = declOf(diagram);
  // A declaration diagram needs a centre node and a positive size.
  if (!decl || !decl->centre || decl->width <= 0 || decl->height <= 0) return nullptr;
  gdImagePtr im = gdImageCreate(decl->width, decl->height);
  if (!im) return nullptr;
  // This first allocation is palette index 0, which is why white is 0.
  gdImageColorAllocate(im, 255, 255, 255);
  const int black = gdImageColorAllocate(im, 0, 0, 0);
  const int red = gdImageColorAllocate(im, 140, 32, 32);
  const int blue = gdImageColorAllocate(im, 32, 32, 140);
  const int white = 0;

  const OptionList* options = diagram->options.get();
  // Both arrowhead sizes are view properties, defaulting to 0.
  const int arrowLength = propInt(diagram->view, 0, "DrawArrowLength", options);
  const int arrowWidth = propInt(diagram->view, 0, "DrawArrowWidth", options);

  const DeclNode& centre = *decl->centre;
  const DiagBox& cb = centre.box;
  // The centre is always a single solid rectangle with a blue outline and white fill, with its
  // label in red at top-left.
  drawShape(im, cb.x1, cb.y1, cb.x2, cb.y2, blue, white, SHAPE_RECTANGLE, 1, 0, STYLE_SOLID,
            shapeMetrics(diagram->view, options));
  drawText(im, offset(centre.textBox, cb.x1, cb.y1), PLACE_LEFT, PLACE_TOP, centre.label, red);

  for (const DeclRegion& region : decl->regions) {
    if (!region.visible) continue;
    // Outer regions use absolute coordinates; inner ones are relative to the centre box's corner.
    const int ax = region.outer ? region.X : region.X + cb.x1;
    const int ay = region.outer ? region.Y : region.Y + cb.y1;
    if (!region.title.empty()) drawText(im, offset(region.titleBox, ax, ay), PLACE_CENTRE, PLACE_CENTRE, region.title, black);
    // A region with its own subview takes its shape insets from that view.
    const View* view = region.subview ? region.subview : diagram->view;
    const ShapeMetrics metrics = shapeMetrics(view, options);
    for (const auto& owned : region.nodes) {
      const DeclNode& node = *owned;
      const DiagBox b = offset(node.box, ax, ay);
      drawShape(im, b.x1, b.y1, b.x2, b.y2, blue, white, node.shape, node.size, node.slash, node.style, metrics);
      drawText(im, offset(node.textBox, b.x1, b.y1), PLACE_CENTRE, PLACE_CENTRE, node.label, black);
    }
    // Only outer regions get connector lines and arrowheads.
    if (!region.outer) continue;
    // With arrows == 2, each node gets its own path, whose last two segments run at that node's
    // vertical middle. Direction 2 puts a head at every node; otherwise one head goes at headX,
    // headY.
    if (region.arrows == 2) {
      for (const auto& owned : region.nodes) {
        // Example: box y1=10, height 20 and region Y=100 give m = 120.
        const int m = owned->box.y1 + owned->box.height() / 2 + region.Y;
        gdImageLine(im, region.x[0], region.y[0], region.x[1], region.y[1], red);
        gdImageLine(im, region.x[1], region.y[1], region.x[2], m, red);
        gdImageLine(im, region.x[2], m, region.x[3], m, red);
        if (region.direction == 2) drawArrow(im, region.x[3], m, region.headDirection, arrowLength, arrowWidth, red);
      }
      if (region.direction != 2)
        drawArrow(im, region.headX, region.headY, region.headDirection, arrowLength, arrowWidth, red);
    } else {
      // Otherwise there is one four-point polyline and one head.
      for (int i = 0; i < 3; ++i) gdImageLine(im, region.x[i], region.y[i], region.x[i + 1], region.y[i + 1], red);
      drawArrow(im, region.headX, region.headY, region.headDirection, arrowLength, arrowWidth, red);
    }
  }
  return im;
}

// Owns the diagram: every path past the null check destroys it before returning.
int kgr_FileSave(Diagram* diagram, const char* path, int maxWidth, int maxHeight, int64_t maxArea) {
  if (!diagram) return KGR_NO_IMAGE;
  const std::string file = path ? path : "";
  const Graph::ImageType type = Graph::ImageTypeOf(file);
  if (type == Graph::IMAGE_NONE) {
    diagDestroy(diagram);
    return KGR_BAD_TYPE;
  }
  int width = 0, height = 0;
  const bool drawable = treeOf(diagram) || declOf(diagram);
  // Other diagram kinds keep a 0×0 size, draw no image, and end as KGR_TOO_BIG.
  if (drawable) diagSize(diagram, &width, &height);
  if (type == Graph::IMAGE_JPEG) {
    // JPEG limits are always capped at kKgrJpegLimit; for other types a non-positive limit means
    // no limit.
    if (maxWidth <= 0 || maxWidth > kKgrJpegLimit) maxWidth = kKgrJpegLimit;
    if (maxHeight <= 0 || maxHeight > kKgrJpegLimit) maxHeight = kKgrJpegLimit;
  }
  // The 64-bit product avoids overflow: 50000×50000 is 2.5e9, which is past INT_MAX.
  const int64_t area = static_cast<int64_t>(width) * height;
  if ((maxWidth > 0 && maxWidth < width) || (maxHeight > 0 && maxHeight < height) || (maxArea > 0 && maxArea < area)) {
    diagDestroy(diagram);
    return KGR_TOO_BIG;
  }
  gdImagePtr image = nullptr;
  // A declaration diagram is checked first.
  if (declOf(diagram)) image = kgr_FileDrawDecl(diagram);
  else if (treeOf(diagram)) image = kgr_FileDrawTree(diagram);
  diagDestroy(diagram);
  // Any drawing failure, including gd failing to create the image, is reported as KGR_TOO_BIG.
  if (!image) return KGR_TOO_BIG;
  const bool written = Graph::WriteImage(image, file, type, nullptr);
  gdImageDestroy(image);
  return written ? KGR_OK : KGR_NO_FILE;
}

int kgr_FileDrawView(const char* viewName, KdbEntity* entity, const char* options, const char* path, int maxWidth,
                     int maxHeight, int64_t maxArea, int skipRule) {
  View* view = viewStartEntity(viewLookup(viewName), entity);
  if (!view) return KGR_NO_IMAGE;
  // Unless skipRule is set, the view's relation rules must report both a start and content.
  if (!skipRule) {
    int starts = 0, hasContent = 0;
    viewRelationRules(view, entity, &starts, &hasContent);
    if (!starts || !hasContent) return KGR_NO_RELATION;
  }
  // The option text is applied onto the list from optionListDuplicate, with items of the section
  // named after the view applied last.
  std::unique_ptr<OptionList> merged = optionListDuplicate(viewOptionList(view));
  kgr_optionConvertFromString(options, viewName, merged.get());
  Diagram* diagram = diagNew(view, entity, merged.get(), std::make_unique<kgr_TextMeasure>(), 1);
  // The merged list is freed right after diagNew returns, before the diagram is saved.
  merged.reset();
  // kgr_FileSave takes over the diagram and destroys it.
  return kgr_FileSave(diagram, path, maxWidth, maxHeight, maxArea);
}
