// Text-measuring image device and the SVG file device.
#include "graph/devices/device_svg.h"

#include <gd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "graph/devices/device_file.h"
#include "graph/devices/fontfile.h"

namespace Graph {

// ---- TextImage

TextImage::Bitmap::~Bitmap() {
  // The destructor frees only an image the bitmap holds while it is taken. A parked image belongs
  // to the device's cache list and is freed by eviction or by the device destructor.
  if (image) gdImageDestroy(image);
}

TextImage::~TextImage() {
  // Each parked image is destroyed, but the bitmaps keyed in the list are not deleted here.
  for (auto& entry : cache_) gdImageDestroy(entry.second);
  cache_.clear();
}

Device::Font* TextImage::NewFont(const char* name, int size, int flags) {
  // The font keeps the requested name, while the file looked up from the name and the bold and
  // italic bits of flags does the measuring and rendering.
  return new ImageFont(name, size, flags, FindFontFile(name, flags & FONT_BOLD, flags & FONT_ITALIC));
}

// With measure set, the width and height are computed from the text's bounding box and the font's
// line height. Without it, the stored size is reused, so an image rendered again after eviction
// has the same dimensions. Null comes back when there is no font, the metrics fail or the size is
// zero.
gdImagePtr TextImage::Render(Bitmap* bitmap, bool measure) {
  const auto* font = static_cast<const ImageFont*>(bitmap->font);
  if (!font) return nullptr;
  int brect[8];
  int lineHeight = 0, ascender = 0;
  if (!graph_font::boundingBox(font->file, font->size, bitmap->string.c_str(), brect) ||
      !graph_font::sizeMetrics(font->file, font->size, &lineHeight, &ascender))
    return nullptr;
  if (measure) {
    int newlines = 0;
    for (char c : bitmap->string) newlines += c == '\n';
    // For example, brect[0] = -1 and brect[2] = 40 give 40 - (-1) - 1 = 40 pixels.
    bitmap->width = std::max(0, brect[2] - brect[0] - 1);  // an empty text is 0 wide, not -1
    // Each line is lineHeight tall, and each gap adds 5% more, which matches the 1.05 line spacing
    // used when drawing. For example, two newlines at lineHeight 20 give 3*20 + 2*20*0.05 = 62.
    bitmap->height = static_cast<int>((newlines + 1) * lineHeight + newlines * lineHeight * 0.05);
  }
  // An empty text measures 0 wide, so no image is made and the caller gets null.
  if (bitmap->width <= 0 || bitmap->height <= 0) return nullptr;
  gdImagePtr image = gdImageCreate(bitmap->width, bitmap->height);
  if (!image) return nullptr;
  const Color* back = bitmap->background;
  // The first colour allocated takes palette index 0, which is the background. PixelColor treats
  // index 0 as an unset pixel. White is used when no background is given.
  gdImageColorAllocate(image, back ? back->red & 0xff : 255, back ? back->green & 0xff : 255,
                       back ? back->blue & 0xff : 255);
  const Color* fore = bitmap->color;
  const int ink = gdImageColorAllocate(image, fore ? fore->red & 0xff : 0, fore ? fore->green & 0xff : 0,
                                       fore ? fore->blue & 0xff : 0);
  // Antialiasing is applied only with a background colour. gd draws without antialiasing when
  // given the negated colour index.
  const bool smooth = bitmap->antialias && bitmap->background;
  gdFTStringExtra extra{};
  extra.flags = gdFTEX_LINESPACE;
  // This uses the same extra options as graph_font::boundingBox, so the drawn lines fall inside
  // the measured box.
  extra.linespacing = 1.05;
  int drawn[8];
  // Shifting x by -brect[0] moves the left bearing to column 0. Putting the first baseline at the
  // ascender puts the top of the first line at row 0.
  gdImageStringFTEx(image, drawn, smooth ? ink : -ink, font->file.c_str(), font->size, 0.0, -brect[0], ascender,
                    bitmap->string.c_str(), &extra);
  return image;
}

// Parking is newest first. A null image is not stored. Past kCacheLimit entries, the oldest image
// is destroyed, and its bitmap must be rendered again on its next take.
void TextImage::Park(Bitmap* bitmap, gdImagePtr image) {
  if (!image) return;
  cache_.emplace_front(bitmap, image);
  if (cache_.size() > kCacheLimit) {
    gdImageDestroy(cache_.back().second);
    cache_.pop_back();
  }
}

Device::Text* TextImage::NewText(const char* string, Font* font, Color* color, Color* background) {
  auto* bitmap = new Bitmap(string, font, color, background, antialias_);
  // The text is rendered once at creation to get its size; the image is parked rather than kept,
  // so bitmap->image stays null.
  Park(bitmap, Render(bitmap, true));
  return bitmap;
}

bool TextImage::Cached(const Bitmap* bitmap) const {
  // This is a linear scan over the whole cache, comparing bitmap pointers.
  return std::any_of(cache_.begin(), cache_.end(), [&](const auto& entry) { return entry.first == bitmap; });
}

// An image already held by the bitmap is reused. Otherwise it is moved out of the cache, so
// eviction cannot destroy it while it is in use, or it is rendered again at the stored size. The
// use count grows even when rendering gives null.
gdImagePtr TextImage::TakeImage(Bitmap* bitmap) {
  if (!bitmap) return nullptr;
  if (!bitmap->image) {
    auto it = std::find_if(cache_.begin(), cache_.end(), [&](const auto& entry) { return entry.first == bitmap; });
    if (it != cache_.end()) {
      bitmap->image = it->second;
      cache_.erase(it);
    } else {
      bitmap->image = Render(bitmap, false);
    }
  }
  ++bitmap->uses;
  return bitmap->image;
}

void TextImage::GiveBackImage(Bitmap* bitmap) {
  // A give-back without an outstanding take is ignored.
  if (!bitmap || bitmap->uses <= 0) return;
  // Only the last of several give-backs parks the image again, and parking may evict the oldest
  // cached image.
  if (--bitmap->uses > 0) return;
  gdImagePtr image = bitmap->image;
  bitmap->image = nullptr;
  Park(bitmap, image);
}

Device::Color* TextImage::PixelColor(Bitmap* bitmap, int x, int y) {
  if (!bitmap || !bitmap->image || !gdImageBoundsSafe(bitmap->image, x, y)) return nullptr;
  const int index = gdImagePalettePixel(bitmap->image, x, y);
  // Index 0 is the background, so that pixel is reported as off.
  if (index == 0) return nullptr;
  // Without antialiasing, every inked pixel has the text colour.
  if (!bitmap->antialias) return bitmap->color;
  // Antialiased text has blended palette entries. They are turned into device colours once and
  // cached on the bitmap.
  if (bitmap->palette.empty()) {
    const int n = gdImageColorsTotal(bitmap->image);
    for (int i = 0; i < n; ++i)
      bitmap->palette.push_back(LookupColorRgb(gdImageRed(bitmap->image, i), gdImageGreen(bitmap->image, i),
                                               gdImageBlue(bitmap->image, i)));
  }
  // An index past the palette that was built gives null.
  return index < static_cast<int>(bitmap->palette.size()) ? bitmap->palette[index] : nullptr;
}

// ---- escaping

std::string SvgEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // XML 1.0 allows tab, line feed and carriage return of the controls, and
    // neither U+FFFE nor U+FFFF (EF BF BE, EF BF BF in UTF-8).
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    // The bounds check makes sure both following bytes exist. Adding 2 plus the loop's own step
    // skips all three bytes of the sequence.
    if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
      i += 2;
      continue;
    }
    // Bytes of 0x80 and above pass through unchanged. For example, `a<b & 'c'` becomes `a&lt;b
    // &amp; &apos;c&apos;`.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += static_cast<char>(c);
    }
  }
  return out;
}

// ---- Svg

Svg::Svg(const char* path) : TextImage(1) {
  out_ = path ? std::fopen(path, "w") : nullptr;
  // When no file was opened, Error() is non-empty and every later Write does nothing.
  if (!out_) error_ = std::string("cannot create ") + (path ? path : "(no path)") + ": " + std::strerror(errno);
}

Svg::~Svg() {
  // A failure to close is reported only when no earlier error is recorded, so the first cause is
  // the one kept.
  if (out_ && std::fclose(out_) != 0 && error_.empty()) error_ = std::strerror(errno);
}

Device::Color* Svg::Background() { return LookupColor("white"); }

void Svg::Write(const std::string& text) {
  if (!out_) return;
  // Only the first write error is kept in error_.
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size())
    if (error_.empty()) error_ = std::string("cannot write the drawing: ") + std::strerror(errno);
}

void Svg::Stroke(std::string& out, const Pen* pen) const {
  // The stroke defaults to black. Widths of 1 or less are left out, since 1 is the SVG default.
  out += " stroke=\"" + SvgEscape(pen && pen->color ? pen->color->name : "black") + "\"";
  if (pen && pen->width > 1) out += " stroke-width=\"" + std::to_string(pen->width) + "\"";
}

void Svg::Fill(std::string& out, const Color* fill) const {
  // A null fill writes "none", so polylines are never filled.
  out += " fill=\"" + (fill ? SvgEscape(fill->name) : std::string("none")) + "\"";
}

void Svg::Points(std::string& out, const DevicePoint* points, int count) const {
  // Points are written as space-separated "x,y" pairs, for example "1,2 3,4". A null array writes
  // an empty list.
  for (int i = 0; points && i < count; ++i) {
    if (i) out += ' ';
    out += std::to_string(points[i].x) + "," + std::to_string(points[i].y);
  }
}

// The background and origin arguments are not used. Each page writes a complete document header
// into the same file.
void Svg::BeginPage(int width, int height, Color*, int, int) {
  Write("<?xml version=\"1.0\"?>\n<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
        "\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\n");
}

void Svg::EndPage() {
  Write("</svg>\n");
  // Flushing at the end of each page surfaces buffered write errors there rather than at close.
  if (out_ && std::fflush(out_) != 0 && error_.empty())
    error_ = std::string("cannot write the drawing: ") + std::strerror(errno);
}

void Svg::DrawEllipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) {
  std::string out = " <ellipse cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\" rx=\"" +
                    std::to_string(rx) + "\" ry=\"" + std::to_string(ry) + "\"";
  Stroke(out, pen);
  Fill(out, fill);
  Write(out + "/>\n");
}

void Svg::PolyElement(const char* tag, const DevicePoint* points, int count, const Pen* pen, const Color* fill) {
  std::string out = std::string(" <") + tag + " points=\"";
  Points(out, points, count);
  out += "\"";
  Stroke(out, pen);
  Fill(out, fill);
  Write(out + "/>\n");
}

void Svg::DrawPolyline(const DevicePoint* points, int count, Pen* pen) {
  PolyElement("polyline", points, count, pen, nullptr);
}

void Svg::DrawPolygon(const DevicePoint* points, int count, Pen* pen, Color* fill) {
  PolyElement("polygon", points, count, pen, fill);
}

void Svg::DrawRectangle(int x1, int y1, int x2, int y2, int r, Pen* pen, Color* fill) {
  // Width and height are the corner differences. For example, (10,20) to (110,70) gives width 100
  // and height 50.
  std::string out = " <rect x=\"" + std::to_string(x1) + "\" y=\"" + std::to_string(y1) + "\" width=\"" +
                    std::to_string(x2 - x1) + "\" height=\"" + std::to_string(y2 - y1) + "\"";
  // Only rx is written, so SVG uses the same radius for ry.
  if (r != 0) out += " rx=\"" + std::to_string(r) + "\"";
  Stroke(out, pen);
  Fill(out, fill);
  Write(out + "/>\n");
}

void Svg::DrawText(int x, int y, Text* text, Color*) {
  if (!text) return;
  const Font* font = text->font;
  const int size = font ? font->size : 0;
  // The caller's y is the top of the text, and SVG places text on its baseline, so y is moved down
  // one font size. For example, y 100 at size 12 becomes 112.
  y += size;
  std::string out = " <text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
  out += " fill=\"" + SvgEscape(text->color ? text->color->name : "black") + "\"";
  out += " font-family=\"" + SvgEscape(font ? font->name : "") + "\"";
  out += " font-size=\"" + std::to_string(size) + "\"";
  if (font && (font->flags & FONT_BOLD)) out += " font-weight=\"bold\"";
  if (font && (font->flags & FONT_ITALIC)) out += " font-style=\"italic\"";
  out += ">";
  const std::string escaped = SvgEscape(text->string);
  size_t start = 0;
  // Each newline adds an empty tspan that resets x and moves y down one font size, and the text
  // after it continues there. For example, "a\nb" at (10,100) with size 12 puts "a" at y 112 and
  // "b" at y 124.
  for (size_t nl = escaped.find('\n'); nl != std::string::npos; nl = escaped.find('\n', start)) {
    out.append(escaped, start, nl - start);
    y += size;
    out += "<tspan x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    start = nl + 1;
  }
  out.append(escaped, start, std::string::npos);
  Write(out + "</text>\n");
}

}  // namespace Graph
