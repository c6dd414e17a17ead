// Drawing devices: the abstract surface every graph is drawn on. Callers draw
// in logical coordinates that the device multiplies by its scale (percent);
// the device works in device pixels. Colours, fonts, pens and texts are asked
// for by description and cached, so the same description always gives the
// same object, which belongs to the device until it is destroyed.
//
// Callers use the public operations (Begin, Ellipse, Rectangle, PutText ...),
// which scale and then call the protected drawing slots that concrete devices
// implement. The interaction hooks exist for an interactive device; their
// default bodies do nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/graph_text.h"

struct KdbEntity;
class GraphOptions;

namespace Graph {

struct DevicePoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A logical point given as reals.
struct RealPoint {
  double x = 0;
  double y = 0;
};

class Device;

// An entry of a popup menu; a root menu has no name and command 1.
class Menu {
 public:
  Menu();
  // Appends the new entry to the parent's children.
  Menu(Menu* parent, const char* name, int command);
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;
  ~Menu();

  std::optional<std::string> name;
  int command = 1;
  std::vector<Menu*> children;  // owned; deleted from the last to the first
  int count() const { return static_cast<int>(children.size()); }
};

// Event kinds of hit regions and of the interaction entry points.
enum HitEvent : int { HIT_CLICK = 1, HIT_HOVER = 2, HIT_RIGHT_CLICK = 4, HIT_DOUBLE_CLICK = 8 };

// A rectangle of an interactive device that reacts to the events of its mask.
class HitRegion {
 public:
  // The corners may come in any order; they are stored x1 <= x2, y1 <= y2.
  HitRegion(int mask, int x1, int y1, int x2, int y2);
  HitRegion(const HitRegion&) = delete;
  HitRegion& operator=(const HitRegion&) = delete;

  virtual bool Contains(int kind, int x, int y) const;
  virtual ~HitRegion() = default;
  virtual void Action(Device* /*device*/, int /*kind*/, int /*x*/, int /*y*/) {}

  int mask;
  int x1, y1, x2, y2;
};

class HitRegionList {
 public:
  explicit HitRegionList(Device* device) : device(device) {}
  void AddFront(std::unique_ptr<HitRegion> region) { regions.insert(regions.begin(), std::move(region)); }
  void AddBack(std::unique_ptr<HitRegion> region) { regions.push_back(std::move(region)); }

  Device* device;
  std::vector<std::unique_ptr<HitRegion>> regions;
};

class Device {
 public:
  class Color {
   public:
    // A red of -1 stores all three components as 0.
    Color(const char* name, int red, int green, int blue);
    virtual ~Color() = default;
    std::string name;
    int32_t red = 0, green = 0, blue = 0;
  };

  enum FontFlags : int { FONT_BOLD = 1, FONT_ITALIC = 2 };
  class Font {
   public:
    Font(const char* name, int size, int flags) : name(name ? name : ""), size(size), flags(flags) {}
    virtual ~Font() = default;
    std::string name;
    int size;
    int flags;
  };

  enum PenStyle : int { PEN_SOLID = 0, PEN_DASHED = 1, PEN_DOTTED = 2 };
  class Pen {
   public:
    Pen(Color* color, int style, int width) : color(color), style(style), width(width) {}
    virtual ~Pen() = default;
    Color* color;  // not owned
    int style;
    int width;
  };

  class Text {
   public:
    Text(const char* string, Font* font, Color* color, Color* background)
        : string(string ? string : ""), font(font), color(color), background(background) {}
    virtual ~Text() = default;
    std::string string;
    Font* font;  // not owned
    int ascent = 0, width = 0, height = 0;
    Color* color;       // not owned
    Color* background;  // not owned, may be null
  };

  class Node {
   public:
    virtual ~Node() = default;
  };
  class Edge {
   public:
    virtual ~Edge() = default;
  };

  struct State;

  Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // ---- slots, in order
  virtual ~Device();
  virtual void ShowMessage(const char* /*text*/) {}
  virtual Color* Background();
  virtual int IsInteractive() { return 0; }
  virtual int RoutesEdges() { return 0; }
  virtual void Refresh() {}

 protected:
  virtual Color* NewColor(const char* name, int red, int green, int blue);
  virtual Font* NewFont(const char* name, int size, int flags);
  virtual Pen* NewPen(Color* color, int style, int width);
  virtual Text* NewText(const char* string, Font* font, Color* color, Color* background) = 0;
  virtual void BeginPage(int width, int height, Color* background, int originX, int originY) = 0;
  virtual void EndPage() = 0;

 public:
  virtual void EditGraphicFilter(int /*kind*/, const char* /*text*/) {}

 protected:
  // Draws a cubic Bezier spline (a start point, then groups of two control
  // points and an end point) as straight pieces, ten per group.
  virtual void Lines(const DevicePoint* points, int count, Pen* pen);
  virtual void DrawEllipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) = 0;
  virtual void DrawPolyline(const DevicePoint* points, int count, Pen* pen) = 0;
  // The last point equals the first.
  virtual void DrawPolygon(const DevicePoint* points, int count, Pen* pen, Color* fill) = 0;
  virtual void DrawRectangle(int x1, int y1, int x2, int y2, int radius, Pen* pen, Color* fill) = 0;
  // (x, y) is the top left corner of the text.
  virtual void DrawText(int x, int y, Text* text, Color* background) = 0;

 public:
  virtual void SelectEntity(KdbEntity* /*entity*/) {}

 protected:
  virtual void TooltipBegin(int /*x*/, int /*y*/) {}

 public:
  virtual void TooltipEnd() {}
  virtual void TooltipText(const char* /*text*/, int /*unused*/) {}

 protected:
  virtual Edge* NewEdge() { return nullptr; }
  virtual void EndEdge() {}
  virtual Node* NewNode() { return nullptr; }
  virtual void EndNode() {}
  virtual void Connect(Edge* /*edge*/, Node* /*from*/, Node* /*to*/) {}

 public:
  virtual int HasStructure() { return 0; }

 protected:
  virtual void EntityMenu(int /*x*/, int /*y*/, KdbEntity* /*entity*/, Menu* /*menu*/) {}
  virtual void PopupMenu(int /*x*/, int /*y*/, GraphOptions* /*options*/, Menu* /*menu*/) {}
  virtual void Progress(int /*percent*/, const char* /*text*/) {}

 public:
  virtual void Status(const char* /*text*/) {}
  virtual void ActivateEntity(KdbEntity* /*entity*/) {}
  virtual void SyncSource(KdbEntity* /*file*/, int /*line*/, int /*column*/) {}
  virtual void Unused35(int, int, int) {}

  // ---- public operations
  int Scale() const;
  void SetScale(int percent);

  void Begin(int width, int height, Color* background);
  void Begin(int width, int height, int x, int y, Color* background);
  void End();

  void Bezier(const DevicePoint* points, int count, Pen* pen);
  void Ellipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill);
  void Ellipse(int cx, int cy, double rx, double ry, Pen* pen, Color* fill);
  void Ellipse(double cx, double cy, double rx, double ry, Pen* pen, Color* fill);
  void Polyline(const DevicePoint* points, int count, Pen* pen);
  void Polygon(const DevicePoint* points, int count, Pen* pen, Color* fill);
  void Polygon(const RealPoint* points, int count, Pen* pen, Color* fill);
  void Rectangle(int x1, int y1, int x2, int y2, int radius, Pen* pen, Color* fill);
  void Rectangle(double x1, double y1, double x2, double y2, Pen* pen, Color* fill);
  void Rectangle(double x1, double y1, double x2, double y2, double radius, Pen* pen, Color* fill);
  void PutText(int x, int y, Text* text);
  void ShowTooltip(int x, int y);
  void ShowEntityMenu(int x, int y, KdbEntity* entity, Menu* menu);
  void ShowPopupMenu(int x, int y, GraphOptions* options, Menu* menu);

  void AddNode(const void* key);
  void FinishNode();
  void AddEdge(const void* key);
  void FinishEdge();
  void ConnectEdge(const void* edge, const void* from, const void* to);

  void ReportProgress(int percent, const char* text);
  // The device owns the list from then on; null removes the installed one.
  void SetRegions(std::unique_ptr<HitRegionList> list);
  HitRegionList* Regions() const;

  Color* LookupColor(const char* name);
  Color* LookupColorRgb(int red, int green, int blue);
  Font* LookupFont(const char* name, double size, int flags);
  Pen* LookupPen(Color* color, int style, int width);
  Text* LookupText(const char* string, Font* font, Color* color, Color* background);

  // Device measurements back in logical units.
  double FontSize(const Font* font) const;
  double TextHeight(const Text* text) const;
  double TextWidth(const Text* text) const;
  double Unscale(int length) const;
  double Unscale(double length) const;

  void OnClick(int x, int y);
  void OnHover(int x, int y);
  int OnRightClick(int x, int y);
  void OnDoubleClick(int x, int y);

  // The device value of a logical one: v x scale / 100 + 0.5, fraction dropped.
  int ToDevice(double v) const;

 protected:
  // A logical value as the drawing operations convert it: unchanged (integers)
  // or rounded (reals) at scale 100, else ToDevice.
  int Convert(int v) const;
  int Convert(double v) const;

 private:
  int Dispatch(int kind, int x, int y);
  void ClampRadius(int x1, int y1, int x2, int y2, int* radius) const;
  const DevicePoint* ScaledPoints(const DevicePoint* points, int count, std::vector<DevicePoint>& scaled) const;

  std::unique_ptr<State> state_;
};

// The components a colour name gives: the named colours of the device table,
// '#' followed by six hexadecimal digits, else -1, -1, -1. A component whose
// two digits are not hexadecimal is -1.
void DeviceColorComponents(const char* name, int* red, int* green, int* blue);

}  // namespace Graph
