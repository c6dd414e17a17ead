// The drawing device base: scaling, the caches of colours, fonts, pens and
// texts, Bezier lines and interaction dispatch.
#include "graph/devices/device.h"

#include <cstdio>
#include <cstring>

namespace Graph {

using graph_text::iequals;

// The device's private caches, each object owned by a unique_ptr so that all are freed with the
// device. Colour, font and pen names compare case-insensitively; text keys compare exactly; edges
// and nodes are keyed by the caller's pointers.
struct Device::State {
  // Case-insensitive names; a second object made under a name already taken
  // stays owned by the device in `extra` until it is destroyed.
  std::map<std::string, std::unique_ptr<Color>, graph_text::iless> colours;
  std::map<std::string, std::unique_ptr<Font>, graph_text::iless> fonts;
  std::map<std::string, std::unique_ptr<Pen>, graph_text::iless> pens;
  std::map<std::string, std::unique_ptr<Text>> texts;
  std::map<const void*, std::unique_ptr<Edge>> edges;
  std::map<const void*, std::unique_ptr<Node>> nodes;
  std::vector<std::unique_ptr<Color>> extraColours;
  // Percent applied to caller coordinates; at 100 they are used as device pixels unchanged.
  int scale = 100;
  std::unique_ptr<HitRegionList> regions;
  // One reusable key buffer per kind.
  std::string fontKey, penKey, textKey;
};

// ---- menus and regions

Menu::Menu() = default;

// A child registers itself with its parent, which then owns it and deletes it in its own
// destructor.
Menu::Menu(Menu* parent, const char* text, int command) : command(command) {
  if (text) name = text;
  if (parent) parent->children.push_back(this);
}

Menu::~Menu() {
  // Children are unlinked before deletion, last created first, so each child's own destructor sees
  // a parent that no longer lists it.
  while (!children.empty()) {
    Menu* child = children.back();
    children.pop_back();
    delete child;
  }
}

// The corners are sorted, so a region may be given in any corner order.
HitRegion::HitRegion(int mask, int ax, int ay, int bx, int by)
    : mask(mask), x1(std::min(ax, bx)), y1(std::min(ay, by)), x2(std::max(ax, bx)), y2(std::max(ay, by)) {}

bool HitRegion::Contains(int kind, int x, int y) const {
  // The event kind must share a bit with the mask; the bounds are inclusive on all four sides.
  return (kind & mask) != 0 && x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// ---- objects

Device::Color::Color(const char* text, int r, int g, int b) : name(text ? text : "") {
  // -1 is what DeviceColorComponents leaves for an unknown name; such a colour becomes black. Only
  // red is tested, since all three are set together.
  if (r == -1) r = g = b = 0;
  red = r;
  green = g;
  blue = b;
}

namespace {

struct NamedColor {
  const char* name;
  int red, green, blue;
};

// "gray" and "grey" are the light grey of "silver".
const NamedColor kColors[] = {
    {"aqua", 0, 255, 255},   {"black", 0, 0, 0},       {"blue", 0, 0, 255},     {"fuchsia", 255, 0, 255},
    {"gray", 192, 192, 192}, {"green", 0, 128, 0},     {"grey", 192, 192, 192}, {"lime", 0, 255, 0},
    {"maroon", 128, 0, 0},   {"navy", 0, 0, 128},      {"olive", 128, 128, 0},  {"purple", 128, 0, 128},
    {"red", 255, 0, 0},      {"silver", 192, 192, 192}, {"teal", 0, 128, 128},  {"white", 255, 255, 255},
    {"yellow", 255, 255, 0},
};

// Two hex digits of either case give 0..255, e.g. "1F" gives 31; any other character gives -1, and
// the second is not read when the first is invalid.
int hexPair(const char* p) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  const int high = digit(p[0]), low = high < 0 ? -1 : digit(p[1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Files the colour under its own name; when the name is taken the first
// object stays in the table and the new one is kept aside, owned by the
// device all the same.
Device::Color* fileColour(std::map<std::string, std::unique_ptr<Device::Color>, graph_text::iless>& table,
                          std::vector<std::unique_ptr<Device::Color>>& extra, Device::Color* color) {
  // A null from the colour factory is passed on without filing anything.
  if (!color) return nullptr;
  // try_emplace inserts an empty slot only when the name is new; an existing entry is left
  // untouched.
  auto [it, inserted] = table.try_emplace(color->name, nullptr);
  if (inserted) it->second.reset(color);
  else extra.emplace_back(color);
  return color;
}

}  // namespace

// All three components start at -1, which is what null and unknown names return. "#" followed by
// six characters is read as three hex pairs, and an invalid pair leaves -1 in that component only;
// other names are matched case-insensitively against the table.
void DeviceColorComponents(const char* name, int* red, int* green, int* blue) {
  *red = *green = *blue = -1;
  if (!name) return;
  if (name[0] == '#' && std::strlen(name) > 6) {
    *red = hexPair(name + 1);
    *green = hexPair(name + 3);
    *blue = hexPair(name + 5);
    return;
  }
  for (const NamedColor& c : kColors)
    if (iequals(name, c.name)) {
      *red = c.red;
      *green = c.green;
      *blue = c.blue;
      return;
    }
}

// ---- construction and default slots

Device::Device() : state_(std::make_unique<State>()) {}

Device::~Device() {
  // The region list is released before the rest of the state, in that explicit order.
  state_->regions.reset();
  state_.reset();
}

// "grey" resolves through the table to 192,192,192.
Device::Color* Device::Background() { return LookupColor("grey"); }

Device::Color* Device::NewColor(const char* name, int red, int green, int blue) {
  return new Color(name, red, green, blue);
}

Device::Font* Device::NewFont(const char* name, int size, int flags) { return new Font(name, size, flags); }

Device::Pen* Device::NewPen(Color* color, int style, int width) { return new Pen(color, style, width); }

// Samples cubic Bezier segments into a polyline: the first point starts the curve and each
// following group of three points (two controls and an end) is evaluated at t = 0.1 to 1.0. The
// buffer holds one point plus ten per segment, e.g. 4 points give 11.
void Device::Lines(const DevicePoint* points, int count, Pen* pen) {
  if (!points || count < 1) return;
  std::vector<DevicePoint> out(static_cast<size_t>((count - 1) * 10 / 3 + 1));
  size_t n = 0;
  out[n++] = points[0];
  for (int i = 0; i + 3 < count; i += 3) {
    RealPoint p[4];
    for (int j = 0; j < 4; ++j) p[j] = RealPoint{static_cast<double>(points[i + j].x), static_cast<double>(points[i + j].y)};
    for (int k = 1; k <= 10; ++k) {
      const double t = k / 10.0;
      RealPoint q[4] = {p[0], p[1], p[2], p[3]};
      // De Casteljau: three rounds of linear interpolation between neighbours leave the curve
      // point at q[0].
      for (int round = 3; round > 0; --round)
        for (int j = 0; j < round; ++j)
          q[j] = RealPoint{(1 - t) * q[j].x + t * q[j + 1].x, (1 - t) * q[j].y + t * q[j + 1].y};
      // Adding 0.5 before the cast rounds non-negative coordinates to the nearest pixel.
      out[n++] = DevicePoint{static_cast<int32_t>(q[0].x + 0.5), static_cast<int32_t>(q[0].y + 0.5)};
    }
  }
  DrawPolyline(out.data(), static_cast<int>(n), pen);
}

// ---- scaling

int Device::Scale() const { return state_->scale; }
void Device::SetScale(int percent) { state_->scale = percent; }

// Scales and rounds: at 150 percent, 7 becomes 10.5 + 0.5 = 11.
int Device::ToDevice(double v) const { return static_cast<int>(v * state_->scale / 100.0 + 0.5); }

// At 100 percent integers pass through unchanged, avoiding the floating-point round trip.
int Device::Convert(int v) const { return state_->scale == 100 ? v : ToDevice(v); }

int Device::Convert(double v) const { return state_->scale == 100 ? static_cast<int>(v + 0.5) : ToDevice(v); }

// The inverse of the scaling, without rounding: at 200 percent, 30 pixels are 15 units.
double Device::Unscale(int length) const {
  return state_->scale == 100 ? length : length * 100.0 / state_->scale;
}

double Device::Unscale(double length) const {
  return state_->scale == 100 ? length : length * 100.0 / state_->scale;
}

// Sizes are stored in device pixels and returned in caller units; a null object measures 0.
double Device::FontSize(const Font* font) const { return font ? Unscale(font->size) : 0; }
double Device::TextHeight(const Text* text) const { return text ? Unscale(text->height) : 0; }
double Device::TextWidth(const Text* text) const { return text ? Unscale(text->width) : 0; }

// Keeps the corner radius just under half the width and height: for a 10 by 40 rectangle a radius
// of 8 becomes 4. A zero radius is left as is, and a negative result becomes 0.
void Device::ClampRadius(int x1, int y1, int x2, int y2, int* radius) const {
  int r = *radius;
  if (r == 0) return;
  if (r > (y2 - y1) / 2) r = (y2 - y1) / 2 - 1;
  if (r > (x2 - x1) / 2) r = (x2 - x1) / 2 - 1;
  if (r < 0) r = 0;
  *radius = r;
}

// ---- drawing operations

void Device::Begin(int width, int height, Color* background) { Begin(width, height, 0, 0, background); }

void Device::Begin(int width, int height, int x, int y, Color* background) {
  // A null background uses Background(); the origin is converted along with the size and passed
  // after the background.
  if (!background) background = Background();
  BeginPage(Convert(width), Convert(height), background, Convert(x), Convert(y));
}

void Device::End() { EndPage(); }

// The points in device pixels: the caller's own array at scale 100, else a
// scaled copy kept in `scaled`.
const DevicePoint* Device::ScaledPoints(const DevicePoint* points, int count, std::vector<DevicePoint>& scaled) const {
  // The copy is made only when scaling changes the points; null or empty input passes through for
  // the drawing call to handle.
  if (state_->scale == 100 || !points || count < 1) return points;
  scaled.assign(points, points + count);
  for (DevicePoint& p : scaled) p = DevicePoint{ToDevice(p.x), ToDevice(p.y)};
  return scaled.data();
}

// The control points are scaled first, so Lines samples the curve in device pixels.
void Device::Bezier(const DevicePoint* points, int count, Pen* pen) {
  std::vector<DevicePoint> scaled;
  Lines(ScaledPoints(points, count, scaled), count, pen);
}

void Device::Ellipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) {
  DrawEllipse(Convert(cx), Convert(cy), Convert(rx), Convert(ry), pen, fill);
}

// The overloads differ only in the argument types; each value goes through the matching Convert.
void Device::Ellipse(int cx, int cy, double rx, double ry, Pen* pen, Color* fill) {
  DrawEllipse(Convert(cx), Convert(cy), Convert(rx), Convert(ry), pen, fill);
}

void Device::Ellipse(double cx, double cy, double rx, double ry, Pen* pen, Color* fill) {
  DrawEllipse(Convert(cx), Convert(cy), Convert(rx), Convert(ry), pen, fill);
}

// The scaled copy lives until the drawing call returns.
void Device::Polyline(const DevicePoint* points, int count, Pen* pen) {
  std::vector<DevicePoint> scaled;
  DrawPolyline(ScaledPoints(points, count, scaled), count, pen);
}

namespace {

// Closes the converted polygon when its last point differs from its first.
template <typename Point, typename F>
std::vector<DevicePoint> closedPolygon(const Point* points, int count, F convert) {
  std::vector<DevicePoint> out;
  if (!points || count < 1) return out;
  // One extra slot for the closing point.
  out.reserve(static_cast<size_t>(count) + 1);
  for (int i = 0; i < count; ++i) out.push_back(DevicePoint{convert(points[i].x), convert(points[i].y)});
  // A square given as four distinct corners gets a fifth point equal to the first; an already
  // closed list is kept as is.
  if (out.back().x != out.front().x || out.back().y != out.front().y) out.push_back(out.front());
  return out;
}

}  // namespace

void Device::Polygon(const DevicePoint* points, int count, Pen* pen, Color* fill) {
  // Unlike Polyline, every point goes through ToDevice, even at 100 percent.
  const auto out = closedPolygon(points, count, [this](int32_t v) { return ToDevice(v); });
  if (!out.empty()) DrawPolygon(out.data(), static_cast<int>(out.size()), pen, fill);
}

void Device::Polygon(const RealPoint* points, int count, Pen* pen, Color* fill) {
  const auto out = closedPolygon(points, count, [this](double v) { return ToDevice(v); });
  if (!out.empty()) DrawPolygon(out.data(), static_cast<int>(out.size()), pen, fill);
}

void Device::Rectangle(int x1, int y1, int x2, int y2, int radius, Pen* pen, Color* fill) {
  // The corners are sorted before conversion so that ClampRadius works on non-negative sizes; the
  // radius is scaled together with them.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = Convert(x1), y1 = Convert(y1), x2 = Convert(x2), y2 = Convert(y2);
  int r = Convert(radius);
  ClampRadius(x1, y1, x2, y2, &r);
  DrawRectangle(x1, y1, x2, y2, r, pen, fill);
}

void Device::Rectangle(double x1, double y1, double x2, double y2, Pen* pen, Color* fill) {
  // The 0.0 literal selects the overload with a double radius.
  Rectangle(x1, y1, x2, y2, 0.0, pen, fill);
}

void Device::Rectangle(double x1, double y1, double x2, double y2, double radius, Pen* pen, Color* fill) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int a = Convert(x1), b = Convert(y1), c = Convert(x2), d = Convert(y2);
  int r = Convert(radius);
  ClampRadius(a, b, c, d, &r);
  DrawRectangle(a, b, c, d, r, pen, fill);
}

void Device::PutText(int x, int y, Text* text) {
  if (!text) return;
  // The text is drawn on the background stored with it.
  DrawText(Convert(x), Convert(y), text, text->background);
}

// The tooltip and menu positions are scaled like drawing coordinates.
void Device::ShowTooltip(int x, int y) { TooltipBegin(ToDevice(x), ToDevice(y)); }

void Device::ShowEntityMenu(int x, int y, KdbEntity* entity, Menu* menu) {
  EntityMenu(ToDevice(x), ToDevice(y), entity, menu);
}

void Device::ShowPopupMenu(int x, int y, GraphOptions* options, Menu* menu) {
  PopupMenu(ToDevice(x), ToDevice(y), options, menu);
}

// ---- structure

void Device::AddNode(const void* key) {
  // A null result from NewNode stores nothing; a key already present keeps its first node.
  Node* node = NewNode();
  if (node) state_->nodes.try_emplace(key, node);
}

void Device::FinishNode() { EndNode(); }

void Device::AddEdge(const void* key) {
  Edge* edge = NewEdge();
  if (edge) state_->edges.try_emplace(key, edge);
}

void Device::FinishEdge() { EndEdge(); }

void Device::ConnectEdge(const void* edge, const void* from, const void* to) {
  // The return type is the raw pointer type of the table's values, so one lambda serves both the
  // edge and node tables; an unknown key gives null to Connect.
  auto find = [](auto& table, const void* key) -> decltype(table.begin()->second.get()) {
    auto it = table.find(key);
    return it == table.end() ? nullptr : it->second.get();
  };
  Connect(find(state_->edges, edge), find(state_->nodes, from), find(state_->nodes, to));
}

// Negative progress is passed on as 0.
void Device::ReportProgress(int percent, const char* text) { Progress(percent < 0 ? 0 : percent, text); }

// The previous list, if any, is freed when it is replaced.
void Device::SetRegions(std::unique_ptr<HitRegionList> list) { state_->regions = std::move(list); }

HitRegionList* Device::Regions() const { return state_->regions.get(); }

// ---- caches

Device::Color* Device::LookupColor(const char* name) {
  // A null name means black; the case-insensitive table makes "Red" and "red" return one object.
  if (!name) name = "black";
  auto it = state_->colours.find(name);
  if (it != state_->colours.end()) return it->second.get();
  int r, g, b;
  DeviceColorComponents(name, &r, &g, &b);
  // An unknown name is still cached, as black, under its own name.
  return fileColour(state_->colours, state_->extraColours, NewColor(name, r, g, b));
}

Device::Color* Device::LookupColorRgb(int red, int green, int blue) {
  // "#RRGGBB" takes seven characters plus the terminator; masking keeps each component to two hex
  // digits, so 255,128,0 gives "#FF8000", the same entry LookupColor("#ff8000") finds.
  char name[8];
  std::snprintf(name, sizeof name, "#%02X%02X%02X", red & 0xff, green & 0xff, blue & 0xff);
  auto it = state_->colours.find(name);
  if (it != state_->colours.end()) return it->second.get();
  return fileColour(state_->colours, state_->extraColours, NewColor(name, red, green, blue));
}

// A null name means Times and a negative size means 12; the size is scaled and rounded before it
// enters the key "name@points", with "@B", "@I" or "@BI" added for the style flags, so Times 12
// bold at 150 percent is "Times@18@B".
Device::Font* Device::LookupFont(const char* name, double size, int flags) {
  if (!name) name = "Times";
  if (size < 0) size = 12;
  if (state_->scale != 100) size = ToDevice(size);
  const int points = static_cast<int>(size + 0.5);
  std::string& key = state_->fontKey;
  key.assign(name).append("@").append(std::to_string(points));
  if (flags) {
    key += '@';
    if (flags & FONT_BOLD) key += 'B';
    if (flags & FONT_ITALIC) key += 'I';
  }
  auto it = state_->fonts.find(key);
  if (it != state_->fonts.end()) return it->second.get();
  Font* font = NewFont(name, points, flags);
  if (font) state_->fonts.emplace(key, font);
  return font;
}

Device::Pen* Device::LookupPen(Color* color, int style, int width) {
  // Widths are scaled only below 100 or above 400 percent; in between the caller's width is kept.
  if (state_->scale < 100 || state_->scale > 400) width = ToDevice(width);
  char identity[32];
  // The colour is identified by its address, so two colour objects with the same name give
  // different pens.
  std::snprintf(identity, sizeof identity, "%p", static_cast<void*>(color));
  std::string& key = state_->penKey;
  key.assign(identity).append("@").append(std::to_string(style)).append("@").append(std::to_string(width));
  auto it = state_->pens.find(key);
  if (it != state_->pens.end()) return it->second.get();
  Pen* pen = NewPen(color, style, width);
  if (pen) state_->pens.emplace(key, pen);
  return pen;
}

Device::Text* Device::LookupText(const char* string, Font* font, Color* color, Color* background) {
  if (!string) string = "";
  // A null font means the default Times 12. The key joins the string, the font's address, the
  // colour's name and, when given, the background's name.
  if (!font) font = LookupFont(nullptr, -1, 0);
  char identity[32];
  std::snprintf(identity, sizeof identity, "%p", static_cast<void*>(font));
  std::string& key = state_->textKey;
  key.assign(string).append("@").append(identity).append("@").append(color ? color->name : "");
  if (background) key.append("@").append(background->name);
  auto it = state_->texts.find(key);
  if (it != state_->texts.end()) return it->second.get();
  Text* text = NewText(string, font, color, background);
  if (text) state_->texts.emplace(key, text);
  return text;
}

// ---- interaction

int Device::Dispatch(int kind, int x, int y) {
  // Without a region list nothing is handled. Regions are tried in list order, and only the first
  // one that contains the point and accepts the kind runs its action; the coordinates are compared
  // as given, without scaling.
  HitRegionList* list = state_->regions.get();
  if (!list) return 0;
  for (const auto& region : list->regions)
    if (region->Contains(kind, x, y)) {
      region->Action(this, kind, x, y);
      return 1;
    }
  return 0;
}

void Device::OnClick(int x, int y) { Dispatch(HIT_CLICK, x, y); }
void Device::OnHover(int x, int y) { Dispatch(HIT_HOVER, x, y); }
void Device::OnDoubleClick(int x, int y) { Dispatch(HIT_DOUBLE_CLICK, x, y); }

int Device::OnRightClick(int x, int y) {
  // With a region list the right click goes only to the regions; without one the popup menu opens,
  // its position unscaled here because ShowPopupMenu scales it again, e.g. 100 at 200 percent
  // becomes 50 and then 100.
  if (state_->regions) return Dispatch(HIT_RIGHT_CLICK, x, y);
  ShowPopupMenu(static_cast<int>(Unscale(x) + 0.5), static_cast<int>(Unscale(y) + 0.5), nullptr, nullptr);
  return 0;
}

}  // namespace Graph
