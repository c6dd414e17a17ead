// The raster image device (gd with FreeType text) and the font-file lookup.
#include "graph/devices/device_file.h"

#include <gd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "graph/devices/fontfile.h"
#include "graph/graph_text.h"

namespace Graph {

using graph_text::iequals;

// ---- fonts

namespace {

// Builds candidate file names from the most to the least styled and returns the first one
// graph_font::locate finds. For bold and italic it tries "bi", then "b", "bd", "i", then the bare
// base. So bold is preferred over italic when no combined file exists. For example, bold "arial"
// tries "arialb", "arialbd", then "arial".
std::optional<std::string> styledFont(const std::string& base, int bold, int italic) {
  std::vector<std::string> candidates;
  if (bold && italic) candidates.push_back(base + "bi");
  if (bold) {
    candidates.push_back(base + "b");
    candidates.push_back(base + "bd");
  }
  if (italic) candidates.push_back(base + "i");
  candidates.push_back(base);
  for (const std::string& c : candidates)
    if (auto found = graph_font::locate(c.c_str())) return found;
  return std::nullopt;
}

}  // namespace

// The answer is kept in a static string, so the returned pointer stays valid only until the next
// call. A null name counts as the empty family, and the family name itself is returned when no
// file is found.
const char* FindFontFile(const char* name, int bold, int italic) {
  static std::string result;
  const std::string family = name ? name : "";
  std::optional<std::string> found = styledFont(family, bold, italic);
  if (!found && iequals(family, "courier")) found = styledFont("cour", bold, italic);
  if (!found && iequals(family, "helvetica")) found = styledFont("arial", bold, italic);
  // Each fallback family is tried only while nothing has been found yet, so the first hit stops
  // the chain.
  for (const char* fallback : {"default", "times", "cetus"})
    if (!found) found = styledFont(fallback, bold, italic);
  result = found ? *found : family;
  return result.c_str();
}

// ---- image files

ImageType ImageTypeOf(const std::string& path) {
  // Only the text after the last dot counts, so "a.tar.png" is PNG. A path without a dot, or with
  // a dot only in a directory name such as "d.x/file", gives IMAGE_NONE.
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return IMAGE_NONE;
  const std::string_view extension = std::string_view(path).substr(dot);
  if (iequals(extension, ".png")) return IMAGE_PNG;
  if (iequals(extension, ".jpg")) return IMAGE_JPEG;
  return IMAGE_NONE;
}

// zlib level of PNG files: diagrams are palette images of large plain areas,
// which level 3 packs within about a tenth of the default level's size in
// well under half its time.
constexpr int kPngCompression = 3;

bool WriteImage(gdImagePtr image, const std::string& path, ImageType type, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  // The file is created before encoding, so an existing file is truncated even when encoding later
  // fails. The fclose deleter closes it on every early return.
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!out) return fail("cannot create " + path + ": " + std::strerror(errno));
  int size = 0;
  void* data = nullptr;
  if (image && type == IMAGE_PNG) data = gdImagePngPtrEx(image, &size, kPngCompression);
  else if (image && type == IMAGE_JPEG) data = gdImageJpegPtr(image, &size, -1);
  // IMAGE_NONE skips encoding and this check, which leaves an empty file and returns true. A null
  // image with a real type fails here.
  if (type != IMAGE_NONE && !data) return fail("cannot encode the image of " + path);
  const bool written = !data || std::fwrite(data, 1, static_cast<size_t>(size), out.get()) == static_cast<size_t>(size);
  if (data) gdFree(data);
  // Saved before fclose can overwrite errno, so a failed fwrite reports its own error rather than
  // fclose's.
  const int writeErrno = errno;
  // release() hands the FILE to this explicit fclose so its result can be checked, and the deleter
  // does not close it twice.
  if (std::fclose(out.release()) != 0 || !written)
    return fail("cannot write " + path + ": " + std::strerror(written ? errno : writeErrno));
  return true;
}

// ---- colours and pens

FileColor::FileColor(const char* name, int r, int g, int b)
    : Color(name, r, g, b), pixel(gdTrueColor(red & 0xff, green & 0xff, blue & 0xff)) {}

// A solid pen draws straight in its colour. Dashed builds 5 colour pixels then 3 transparent ones
// (length 8, the whole array), and dotted builds 2 and 2 (length 4). Any other style acts as
// solid. Patterned pens draw with gdStyled, which takes colours from the style ApplyPen installs.
FilePen::FilePen(Device::Color* color, int style, int width) : Pen(color, style, width) {
  const int pixel = color ? static_cast<FileColor*>(color)->pixel : 0;
  drawing = pixel;
  int on = 0, off = 0;
  if (style == Device::PEN_DASHED) on = 5, off = 3;
  else if (style == Device::PEN_DOTTED) on = 2, off = 2;
  if (on == 0) return;
  for (int i = 0; i < on; ++i) pattern[length++] = pixel;
  for (int i = 0; i < off; ++i) pattern[length++] = gdTransparent;
  drawing = gdStyled;
}

// ---- device

File::File(const char* path) : path_(path ? path : "") {}

// Frees an image left behind when a page was begun but never ended.
File::~File() {
  if (image_) gdImageDestroy(image_);
}

Device::Color* File::Background() { return LookupColor("white"); }

Device::Color* File::NewColor(const char* name, int red, int green, int blue) {
  return new FileColor(name, red, green, blue);
}

// The stored font name is the font file path that FindFontFile returns, copied into the Font. This
// path is what FreeType later receives in NewText and DrawText.
Device::Font* File::NewFont(const char* name, int size, int flags) {
  return new Font(FindFontFile(name, flags & FONT_BOLD, flags & FONT_ITALIC), size, flags);
}

Device::Pen* File::NewPen(Color* color, int style, int width) { return new FilePen(color, style, width); }

// When the font is null or either measurement fails, width, height and ascent stay 0. Height
// allows 1.05 line spacing per line, as DrawText uses. For example, "a\nb" with line height 14
// gives 2 × 14 × 1.05 + 0.5 = 29.9, so 29.
Device::Text* File::NewText(const char* string, Font* font, Color* color, Color* background) {
  auto* text = new Text(string, font, color, background);
  int brect[8];
  int lineHeight = 0, ascender = 0;
  if (font && graph_font::boundingBox(font->name, font->size, text->string.c_str(), brect) &&
      graph_font::sizeMetrics(font->name, font->size, &lineHeight, &ascender)) {
    int lines = 1;
    for (char c : text->string) lines += c == '\n';
    text->width = std::max(0, brect[2] - brect[0] - 1);  // an empty text is 0 wide, not -1
    text->height = static_cast<int>(lines * lineHeight * 1.05 + 0.5);
    text->ascent = ascender;
  }
  return text;
}

// The origin is ignored. If the size is not positive or creation fails, image_ stays null, so
// every drawing slot and EndPage do nothing. A null background paints white.
void File::BeginPage(int width, int height, Color* background, int, int) {
  if (image_) gdImageDestroy(image_);
  image_ = width > 0 && height > 0 ? gdImageCreateTrueColor(width, height) : nullptr;
  if (!image_) {
    error_ = "cannot create an image of " + std::to_string(width) + " by " + std::to_string(height) + " pixels";
    return;
  }
  error_.clear();
  const int pixel = background ? static_cast<FileColor*>(background)->pixel : gdTrueColor(255, 255, 255);
  gdImageFilledRectangle(image_, 0, 0, width, height, pixel);
}

// A failed write sets error_. Only the next successful BeginPage clears it.
void File::EndPage() {
  if (image_) {
    std::string error;
    if (!WriteImage(image_, path_, ImageTypeOf(path_), &error)) error_ = error;
    gdImageDestroy(image_);
    image_ = nullptr;
  }
}

// Installs the pen's dash pattern and thickness on the image and returns the colour to pass to gd.
// A null pen gives black and leaves the thickness unchanged.
int File::ApplyPen(Pen* pen) {
  auto* p = static_cast<FilePen*>(pen);
  if (!p) return gdTrueColor(0, 0, 0);
  if (p->length > 0) gdImageSetStyle(image_, p->pattern, p->length);
  gdImageSetThickness(image_, p->width);
  return p->drawing;
}

namespace {
// A null colour gives pixel 0.
int pixelOf(Device::Color* color) { return color ? static_cast<FileColor*>(color)->pixel : 0; }
}  // namespace

// gd takes the full width and height, so the radii are doubled. The fill is drawn first, then the
// outline over it.
void File::DrawEllipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) {
  if (!image_) return;
  if (fill) gdImageFilledEllipse(image_, cx, cy, 2 * rx, 2 * ry, pixelOf(fill));
  const int colour = ApplyPen(pen);
  gdImageArc(image_, cx, cy, 2 * rx, 2 * ry, 0, 360, colour);
}

// With fewer than two points no segment is drawn.
void File::DrawPolyline(const DevicePoint* points, int count, Pen* pen) {
  if (!image_ || !points) return;
  const int colour = ApplyPen(pen);
  for (int i = 0; i + 1 < count; ++i) gdImageLine(image_, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour);
}

void File::DrawPolygon(const DevicePoint* points, int count, Pen* pen, Color* fill) {
  if (!image_ || !points || count < 1) return;
  // One array for every polygon, resized to each.
  static std::vector<gdPoint> corners;
  corners.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) corners[i] = gdPoint{points[i].x, points[i].y};
  if (fill) gdImageFilledPolygon(image_, corners.data(), count, pixelOf(fill));
  const int colour = ApplyPen(pen);
  gdImagePolygon(image_, corners.data(), count, colour);
}

// Rounded corners use quarter pies centred r inside each corner, with diameter 2r. In gd angles
// 180–270 is the top-left corner, and the others follow clockwise. For example, x1 = 0, x2 = 100,
// r = 10 puts the corner centres at x = 10 and x = 90. Three rectangles fill the middle band and
// the two side strips. The outline joins the four arcs with four straight edges.
void File::DrawRectangle(int x1, int y1, int x2, int y2, int r, Pen* pen, Color* fill) {
  if (!image_) return;
  if (r == 0) {
    if (fill) gdImageFilledRectangle(image_, x1, y1, x2, y2, pixelOf(fill));
    gdImageRectangle(image_, x1, y1, x2, y2, ApplyPen(pen));
    return;
  }
  const int colour = ApplyPen(pen);
  const int d = 2 * r;
  if (fill) {
    const int f = pixelOf(fill);
    gdImageFilledArc(image_, x1 + r, y1 + r, d, d, 180, 270, f, gdPie);
    gdImageFilledArc(image_, x2 - r, y1 + r, d, d, 270, 360, f, gdPie);
    gdImageFilledArc(image_, x2 - r, y2 - r, d, d, 0, 90, f, gdPie);
    gdImageFilledArc(image_, x1 + r, y2 - r, d, d, 90, 180, f, gdPie);
    gdImageFilledRectangle(image_, x1 + r, y1, x2 - r, y2, f);
    gdImageFilledRectangle(image_, x1, y1 + r, x1 + r, y2 - r, f);
    gdImageFilledRectangle(image_, x2 - r, y1 + r, x2, y2 - r, f);
  }
  gdImageArc(image_, x1 + r, y1 + r, d, d, 180, 270, colour);
  gdImageArc(image_, x2 - r, y1 + r, d, d, 270, 360, colour);
  gdImageArc(image_, x2 - r, y2 - r, d, d, 0, 90, colour);
  gdImageArc(image_, x1 + r, y2 - r, d, d, 90, 180, colour);
  gdImageLine(image_, x1 + r, y1, x2 - r, y1, colour);
  gdImageLine(image_, x2, y1 + r, x2, y2 - r, colour);
  gdImageLine(image_, x2 - r, y2, x1 + r, y2, colour);
  gdImageLine(image_, x1, y2 - r, x1, y1 + r, colour);
}

// The background is ignored. gd places text by its baseline, so the ascent is added to the top y.
// The 1.05 line spacing matches the height NewText measured.
void File::DrawText(int x, int y, Text* text, Color*) {
  if (!image_ || !text || !text->font) return;
  gdFTStringExtra extra{};
  extra.flags = gdFTEX_LINESPACE;
  extra.linespacing = 1.05;
  int brect[8];
  gdImageStringFTEx(image_, brect, pixelOf(text->color), text->font->name.c_str(), text->font->size, 0.0, x,
                    y + text->ascent, text->string.c_str(), &extra);
}

}  // namespace Graph
