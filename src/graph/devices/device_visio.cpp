// The Visio device over its automation interface.
#include "graph/devices/device_visio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "graph/devices/device_file.h"
#include "graph/devices/fontfile.h"
#include "graph/graph_text.h"

namespace Graph {

// This message becomes error_ when no connection could be made.
const char* const kNoVisioApplication = "no Visio application is available";

namespace {

VisioConnector& connector() {
  // The installed connector lives in a function-local static and is empty until SetVisioConnector
  // sets one.
  static VisioConnector current;
  return current;
}

std::unique_ptr<VisioAutomation> connect(bool start) {
  // This platform has no Visio application: without an installed back end
  // nothing is reached.
  return connector() ? connector()(start) : nullptr;
}

std::string formatted(const char* format, double value, const char* unit) {
  char buffer[64];
  // The format receives the value first, then the unit. For example, "%g%s" with 9.5 and " in"
  // gives "9.5 in".
  std::snprintf(buffer, sizeof buffer, format, value, unit);
  return buffer;
}

// The cells the device writes, by (section, row, cell).
struct Cell {
  int section, row, cell;
};
// These triples are passed unchanged to SetFormula, SetPageFormula and GlueTo. kBegin and kEnd
// address the two ends of an edge's line.
constexpr Cell kLineColor{1, 2, 1}, kLinePattern{1, 2, 2}, kFillColor{1, 3, 0}, kFillPattern{1, 3, 2},
    kBegin{1, 4, 0}, kEnd{1, 4, 2}, kPageWidth{1, 10, 0}, kPageHeight{1, 10, 1}, kCharFont{3, 0, 0},
    kCharColor{3, 0, 1}, kCharStyle{3, 0, 2}, kCharSize{3, 0, 7};

}  // namespace

VisioConnector SetVisioConnector(VisioConnector next) {
  // The previous connector is moved out before the new one is stored, so the caller gets the old
  // one back.
  VisioConnector previous = std::move(connector());
  connector() = std::move(next);
  return previous;
}

std::string VisioRgb(const Device::Color* color) {
  char buffer[48];
  // A null colour gives "RGB(0,0,0)".
  std::snprintf(buffer, sizeof buffer, "RGB(%d,%d,%d)", color ? color->red : 0, color ? color->green : 0,
                color ? color->blue : 0);
  return buffer;
}

void Visio::VisioNode::Include(int x, int y) {
  // -1 means the box is still empty, so the first point sets both corners. For example,
  // Include(5,7) then Include(2,9) gives x 2..5 and y 7..9.
  if (x1 == -1 || x < x1) x1 = x;
  if (y1 == -1 || y < y1) y1 = y;
  if (x2 == -1 || x > x2) x2 = x;
  if (y2 == -1 || y > y2) y2 = y;
}

Visio::Visio(const char* path) : hasPath_(path != nullptr) {
  if (path) path_ = path;
  // true lets the connector start an application. Without one, visio_ stays null, and every
  // drawing method returns early.
  visio_ = connect(true);
  if (!visio_) {
    error_ = kNoVisioApplication;
    return;
  }
  visio_->PrepareDrawing(true);
  visio_->AddDocument();
}

Visio::~Visio() = default;

void Visio::Quit() {
  // false only reaches an application that is already running. Quit is not sent when there is
  // none.
  if (std::unique_ptr<VisioAutomation> running = connect(false)) running->Quit();
}

Device::Color* Visio::Background() { return LookupColor("white"); }

// The name written into text shapes is the requested face if the document lists it, compared
// case-insensitively. "Times" falls back to "Times New Roman", and anything else to "Arial". With
// no back end, it is always "Arial".
Device::Font* Visio::NewFont(const char* name, int size, int flags) {
  const std::string requested = name ? name : "";
  std::string visioName = "Arial";
  if (visio_) {
    const std::vector<std::string> fonts = visio_->DocumentFonts();
    auto holds = [&fonts](const std::string& wanted) {
      return std::any_of(fonts.begin(), fonts.end(),
                         [&wanted](const std::string& f) { return graph_text::iequals(f, wanted); });
    };
    if (holds(requested)) visioName = requested;
    else if (graph_text::iequals(requested, "Times") && holds("Times New Roman")) visioName = "Times New Roman";
  }
  // Texts are measured with the TrueType file of the requested face, else
  // of Arial.
  std::string file;
  // The measuring file is searched under the requested face, then under "Arial". When neither is
  // found, file stays empty and texts are not measured.
  for (const char* face : {requested.c_str(), "Arial"}) {
    if (std::optional<std::string> found = graph_font::locate(FindFontFile(face, flags & FONT_BOLD, flags & FONT_ITALIC))) {
      file = *found;
      break;
    }
  }
  return new VisioFont(name, size, flags, visioName, file);
}

// The width is the widest line's bounding-box width plus 8, and the height is the number of lines
// times the font size. For example, "ab\ncdef" measuring 14 and 30 at size 10 gives 38 by 20.
// Empty lines count toward the height but are not measured.
Device::Text* Visio::NewText(const char* string, Font* font, Color* color, Color* background) {
  Text* text = new Text(string, font, color, background);
  const auto* visioFont = dynamic_cast<const VisioFont*>(font);
  int widest = 0, lines = 0;
  const std::string all = text->string;
  size_t start = 0;
  for (;;) {
    const size_t nl = all.find('\n', start);
    const std::string line = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    ++lines;
    int brect[8];
    if (!line.empty() && visioFont && !visioFont->file.empty() &&
        graph_font::boundingBox(visioFont->file, font->size, line.c_str(), brect))
      widest = std::max(widest, brect[2] - brect[6]);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  text->width = widest + 8;
  text->height = lines * (font ? font->size : 0);
  text->ascent = 0;
  return text;
}

void Visio::BeginPage(int width, int height, Color*, int, int) {
  if (!visio_) return;
  visio_->PrepareDrawing(true);
  pageWidth_ = width;
  pageHeight_ = height;
  visio_->UsePage(1);
  pageReady_ = true;
  // Points become inches with half an inch added, and the page only grows beyond 8.5 by 11. For
  // example, width 720 gives 10.5 > 8.5, so "10.5 in" is written.
  const double w = width / 72.0 + 0.5, h = height / 72.0 + 0.5;
  if (w > 8.5) visio_->SetPageFormula(kPageWidth.section, kPageWidth.row, kPageWidth.cell, formatted("%g%s", w, " in"));
  if (h > 11) visio_->SetPageFormula(kPageHeight.section, kPageHeight.row, kPageHeight.cell, formatted("%g%s", h, " in"));
}

void Visio::EndPage() {
  if (!visio_) return;
  // With a path, the document is saved under its absolute form and closed. Without one, screen
  // updates come back on and the drawing stays open.
  if (hasPath_) {
    std::error_code ignored;
    const std::string absolute = std::filesystem::absolute(path_, ignored).string();
    if (!visio_->SaveAs(absolute)) error_ = "cannot save the drawing as " + absolute;
    visio_->CloseDocument();
  } else {
    visio_->PrepareDrawing(false);
  }
}

std::vector<double> Visio::PagePoints(const DevicePoint* points, int count) const {
  std::vector<double> xy;
  // This flattens the points into the x, y pairs that DrawPolyline expects, converted to page
  // inches by PageX and PageY.
  for (int i = 0; i < count; ++i) {
    xy.push_back(PageX(points[i].x));
    xy.push_back(PageY(points[i].y));
  }
  return xy;
}

void Visio::ApplyPen(VisioShape shape, const Pen* pen) {
  if (!pen) return;
  // The line colour is always written. Dashed pens set pattern "2" and dotted pens "10"; other
  // styles leave the pattern unset. Pen width is not passed on.
  visio_->SetFormula(shape, kLineColor.section, kLineColor.row, kLineColor.cell, VisioRgb(pen->color));
  if (pen->style == PEN_DASHED) visio_->SetFormula(shape, kLinePattern.section, kLinePattern.row, kLinePattern.cell, "2");
  else if (pen->style == PEN_DOTTED)
    visio_->SetFormula(shape, kLinePattern.section, kLinePattern.row, kLinePattern.cell, "10");
}

void Visio::ApplyFill(VisioShape shape, const Color* fill) {
  if (fill) visio_->SetFormula(shape, kFillColor.section, kFillColor.row, kFillColor.cell, VisioRgb(fill));
}

void Visio::AddToNode(VisioShape shape) {
  // The first shape becomes the node's shape, and each later one is grouped with it. node_->shape
  // therefore ends as a single group of everything drawn for the node.
  if (!node_->shape) node_->shape = shape;
  else node_->shape = visio_->Group(node_->shape, shape);
}

void Visio::DrawEllipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) {
  // Ellipses are drawn only inside a node and never inside an edge. They extend the node's box
  // used for gluing.
  if (!visio_ || !node_ || edge_) return;
  const VisioShape oval = visio_->DrawOval(PageX(cx - rx), PageY(cy - ry), PageX(cx + rx), PageY(cy + ry));
  ApplyPen(oval, pen);
  ApplyFill(oval, fill);
  AddToNode(oval);
  node_->Include(cx - rx, cy - ry);
  node_->Include(cx + rx, cy + ry);
}

void Visio::DrawRectangle(int x1, int y1, int x2, int y2, int radius, Pen* pen, Color* fill) {
  // A rounded rectangle is replaced by the ellipse fitting its box, and the radius value itself is
  // not used.
  if (radius != 0) {
    // Visio gets the ellipse inscribed in the box for a rounded rectangle.
    DrawEllipse((x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 2, (y2 - y1) / 2, pen, fill);
    return;
  }
  if (!visio_ || !node_ || edge_) return;
  const DevicePoint corners[5] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
  // The closed five-point outline with flags 0 makes a two-dimensional shape that can be filled.
  const VisioShape box = visio_->DrawPolyline(PagePoints(corners, 5), 0);
  ApplyPen(box, pen);
  ApplyFill(box, fill);
  AddToNode(box);
  node_->Include(x1, y1);
  node_->Include(x2, y2);
}

void Visio::DrawPolyline(const DevicePoint* points, int count, Pen* pen) {
  if (!visio_ || !points || count < 1) return;
  // Inside an edge, only the first polyline becomes the edge's one-dimensional line. It is sent
  // behind the nodes, and its end points are kept for Connect.
  if (edge_) {
    if (edge_->line) return;  // an edge is its first line
    const VisioShape line = visio_->DrawPolyline(PagePoints(points, count), 8);
    ApplyPen(line, pen);
    visio_->SendToBack(line);
    edge_->line = line;
    edge_->firstX = points[0].x;
    edge_->firstY = points[0].y;
    edge_->lastX = points[count - 1].x;
    edge_->lastY = points[count - 1].y;
    return;
  }
  const VisioShape line = visio_->DrawPolyline(PagePoints(points, count), 8);
  ApplyPen(line, pen);
  // Outside any node or edge, the line is drawn but belongs to no group.
  if (node_) AddToNode(line);
}

void Visio::DrawPolygon(const DevicePoint* points, int count, Pen* pen, Color* fill) {
  if (!visio_ || !points || count < 1) return;
  const VisioShape shape = visio_->DrawPolyline(PagePoints(points, count), 0);
  ApplyPen(shape, pen);
  ApplyFill(shape, fill);
  // Inside a node, the polygon is grouped, and every vertex extends the node's box. When both a
  // node and an edge are open, the node takes it.
  if (node_) {
    AddToNode(shape);
    for (int i = 0; i < count; ++i) node_->Include(points[i].x, points[i].y);
  } else if (edge_) {
    // An arrowhead joins its line.
    edge_->line = edge_->line ? visio_->Group(edge_->line, shape) : shape;
  }
}

void Visio::DrawText(int x, int y, Text* text, Color*) {
  if (!visio_ || !text) return;
  // The text box has no line or fill pattern, so only the characters show. Its corners are not
  // added to the node's box, so glue positions ignore it.
  const VisioShape box = visio_->DrawRectangle(PageX(x), PageY(y), PageX(x + text->width), PageY(y + text->height));
  visio_->SetFormula(box, kLinePattern.section, kLinePattern.row, kLinePattern.cell, "0");
  visio_->SetFormula(box, kFillPattern.section, kFillPattern.row, kFillPattern.cell, "0");
  const auto* font = dynamic_cast<const VisioFont*>(text->font);
  visio_->SetFormula(box, kCharFont.section, kCharFont.row, kCharFont.cell, font ? font->visioName : "Arial");
  visio_->SetFormula(box, kCharColor.section, kCharColor.row, kCharColor.cell, VisioRgb(text->color));
  // The style cell receives the font flags as a plain number.
  visio_->SetFormula(box, kCharStyle.section, kCharStyle.row, kCharStyle.cell,
                     std::to_string(text->font ? text->font->flags : 0));
  visio_->SetFormula(box, kCharSize.section, kCharSize.row, kCharSize.cell,
                     std::to_string(text->font ? text->font->size : 0) + " pt.");
  visio_->SetText(box, text->string);
  if (node_) AddToNode(box);
}

Device::Edge* Visio::NewEdge() {
  // edge_ marks the edge being drawn until EndEdge clears it; the device keeps only this pointer.
  edge_ = new VisioEdge;
  return edge_;
}

void Visio::EndEdge() { edge_ = nullptr; }

Device::Node* Visio::NewNode() {
  node_ = new VisioNode;
  return node_;
}

void Visio::EndNode() { node_ = nullptr; }

void Visio::Connect(Edge* edge, Node* from, Node* to) {
  auto* e = dynamic_cast<VisioEdge*>(edge);
  auto* a = dynamic_cast<VisioNode*>(from);
  auto* b = dynamic_cast<VisioNode*>(to);
  // Gluing needs an edge that drew a line and two nodes of this device.
  if (!visio_ || !e || !a || !b || !e->line) return;
  // The glue position relative to the node's box; a box without width or
  // height (a node that drew nothing) is glued at its middle.
  auto glue = [&](const VisioNode* node, const Cell& cell, int x, int y) {
    if (!node->shape) return;
    const int w = node->x2 - node->x1, h = node->y2 - node->y1;
    double gx = 0.5, gy = 0.5;
    // gx is the fraction across the box. gy is counted from the bottom, because page y grows
    // upward. For example, a box from x 100 to 200 and y 50 to 150, with an end at (150,150),
    // gives gx 0.5 and gy 0.
    if (w != 0 && h != 0) {
      gx = static_cast<double>(x - node->x1) / w;
      gy = 1 - static_cast<double>(y - node->y1) / h;
    }
    visio_->GlueTo(e->line, cell.section, cell.row, cell.cell, node->shape, gx, gy);
  };
  glue(a, kBegin, e->firstX, e->firstY);
  glue(b, kEnd, e->lastX, e->lastY);
}

}  // namespace Graph
