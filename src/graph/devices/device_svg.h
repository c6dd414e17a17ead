// Devices that measure texts by rendering them into small gd images
// (TextImage), and the SVG file device built on it, so that an SVG drawing is
// laid out with the text sizes of the raster images.
#pragma once

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "graph/devices/device.h"

typedef struct gdImageStruct* gdImagePtr;

namespace Graph {

class TextImage : public Device {
 public:
  // A text with its rendered image (null while the image is parked in the
  // device's cache).
  class Bitmap : public Text {
   public:
    Bitmap(const char* string, Font* font, Color* color, Color* background, int antialias)
        : Text(string, font, color, background), antialias(antialias) {}
    ~Bitmap() override;
    gdImagePtr image = nullptr;
    int uses = 0;
    int antialias;
    std::vector<Color*> palette;  // colour objects of the palette entries, made on first use
  };

  // A font keeps the family asked for; the file only measures and renders.
  class ImageFont : public Font {
   public:
    ImageFont(const char* name, int size, int flags, std::string file) : Font(name, size, flags), file(std::move(file)) {}
    std::string file;
  };

  static constexpr size_t kCacheLimit = 1000;

  explicit TextImage(int antialias) : antialias_(antialias) {}
  ~TextImage() override;

  // The bitmap's image for painting: out of the cache, or rendered again
  // when it was evicted. Each take is matched by a give-back.
  gdImagePtr TakeImage(Bitmap* bitmap);
  void GiveBackImage(Bitmap* bitmap);
  // The colour of a pixel of a taken image; null for a pixel that is off.
  Color* PixelColor(Bitmap* bitmap, int x, int y);

  size_t CacheSize() const { return cache_.size(); }
  // Whether the bitmap's image is parked in the cache.
  bool Cached(const Bitmap* bitmap) const;

 protected:
  Font* NewFont(const char* name, int size, int flags) override;
  Text* NewText(const char* string, Font* font, Color* color, Color* background) override;

 private:
  gdImagePtr Render(Bitmap* bitmap, bool measure);
  void Park(Bitmap* bitmap, gdImagePtr image);

  int antialias_;
  std::list<std::pair<Bitmap*, gdImagePtr>> cache_;  // newest first
};

// Writes one SVG 1.1 document per page with its own element writer.
class Svg : public TextImage {
 public:
  explicit Svg(const char* path);
  ~Svg() override;

  Color* Background() override;
  // Empty while the file is open and written; else why it is not.
  const std::string& Error() const { return error_; }

 protected:
  void BeginPage(int width, int height, Color* background, int originX, int originY) override;
  void EndPage() override;
  void DrawEllipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) override;
  void DrawPolyline(const DevicePoint* points, int count, Pen* pen) override;
  void DrawPolygon(const DevicePoint* points, int count, Pen* pen, Color* fill) override;
  void DrawRectangle(int x1, int y1, int x2, int y2, int radius, Pen* pen, Color* fill) override;
  void DrawText(int x, int y, Text* text, Color* background) override;

 private:
  void Write(const std::string& text);
  void Stroke(std::string& out, const Pen* pen) const;
  void Fill(std::string& out, const Color* fill) const;
  void Points(std::string& out, const DevicePoint* points, int count) const;
  // A polyline or polygon element.
  void PolyElement(const char* tag, const DevicePoint* points, int count, const Pen* pen, const Color* fill);

  FILE* out_ = nullptr;
  std::string error_;
};

// Text for an SVG attribute value or element content: '&' first, then '<',
// '>', '"' and '\'' become entities; characters XML 1.0 does not allow are
// dropped.
std::string SvgEscape(const std::string& text);

}  // namespace Graph
