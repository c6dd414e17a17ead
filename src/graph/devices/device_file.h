// Raster image devices: a drawing written as a PNG or JPEG file through gd,
// with FreeType text; and the font-file lookup the devices share.
#pragma once

#include <string>

#include "graph/devices/device.h"

typedef struct gdImageStruct* gdImagePtr;

namespace Graph {

// A TrueType file for the family and style (bold and italic files first),
// falling back to courier -> cour, helvetica -> arial, then default, times and
// cetus; the family name itself when nothing is found. The text lives until
// the next call.
const char* FindFontFile(const char* name, int bold, int italic);

// The encoded image of a path's extension: ".png" or ".jpg" (without regard
// to case); any other extension gives no data.
enum ImageType : int { IMAGE_NONE = 0, IMAGE_PNG = 1, IMAGE_JPEG = 2 };
ImageType ImageTypeOf(const std::string& path);
// Writes the image to the file as the type gives it (JPEG with gd's default
// quality); IMAGE_NONE leaves an empty file. False with an error text when
// the file cannot be created or written.
bool WriteImage(gdImagePtr image, const std::string& path, ImageType type, std::string* error);

class FileColor : public Device::Color {
 public:
  FileColor(const char* name, int red, int green, int blue);
  int pixel;  // gd truecolor value of the stored components
};

class FilePen : public Device::Pen {
 public:
  FilePen(Device::Color* color, int style, int width);
  int pattern[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int length = 0;
  int drawing = 0;  // the colour outlines are drawn in
};

class File : public Device {
 public:
  explicit File(const char* path);
  ~File() override;

  Color* Background() override;
  // Empty while every page was written; else why the last one was not.
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

 protected:
  Color* NewColor(const char* name, int red, int green, int blue) override;
  Font* NewFont(const char* name, int size, int flags) override;
  Pen* NewPen(Color* color, int style, int width) override;
  Text* NewText(const char* string, Font* font, Color* color, Color* background) override;
  void BeginPage(int width, int height, Color* background, int originX, int originY) override;
  void EndPage() override;
  void DrawEllipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) override;
  void DrawPolyline(const DevicePoint* points, int count, Pen* pen) override;
  void DrawPolygon(const DevicePoint* points, int count, Pen* pen, Color* fill) override;
  void DrawRectangle(int x1, int y1, int x2, int y2, int radius, Pen* pen, Color* fill) override;
  void DrawText(int x, int y, Text* text, Color* background) override;

 private:
  int ApplyPen(Pen* pen);

  std::string path_;
  gdImagePtr image_ = nullptr;
  std::string error_;
};

}  // namespace Graph
