// Tree and declaration diagrams drawn on devices.
#include "graph/diagrams/draw_diagram.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "graph/diagrams/decl.h"
#include "graph/views/graph_display.h"
#include "graph/views/graphic_filter.h"
#include "graph/diagrams/tree.h"
#include "graph/views/viewprop.h"
#include "kdb/model/kdb_ref.h"

using Graph::Device;
using Graph::DevicePoint;
using Graph::RealPoint;

namespace {

// The device colours of the diagram colour registry, with their pens of
// width 1 made on first use.
class Palette {
 public:
  explicit Palette(Device* device) : device_(device) {
    const int n = drawColorCount();
    // The vector gets one more entry than the registry, so a 1-based colour index maps directly to
    // entries_[index]; entry 0 stays empty for "no colour".
    entries_.resize(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      int r, g, b;
      drawColorGet(i, &r, &g, &b);
      // Colours are looked up once per Palette; pens are made lazily in Pen.
      entries_[i].color = device->LookupColorRgb(r, g, b);
    }
  }
  Device::Color* Color(int index) const { return valid(index) ? entries_[index].color : nullptr; }
  Device::Pen* Pen(int index, int style) {
    // A style outside 0..2 is drawn as 0, which also keeps the pens[style] index in range.
    if (style < 0 || style > 2) style = 0;
    // An invalid index gets a black width-1 pen that is not cached, so each call looks it up
    // again.
    if (!valid(index)) return device_->LookupPen(device_->LookupColor("black"), style, 1);
    // A reference into the cache, so the pen made on first use is stored for later calls with the
    // same index and style.
    Device::Pen*& pen = entries_[index].pens[style];
    if (!pen) pen = device_->LookupPen(entries_[index].color, style, 1);
    return pen;
  }

 private:
  struct Entry {
    Device::Color* color = nullptr;
    Device::Pen* pens[3] = {nullptr, nullptr, nullptr};
  };
  // Valid indexes are 1..count; 0 means no colour and gives null from Color.
  bool valid(int index) const { return index > 0 && index < static_cast<int>(entries_.size()); }
  Device* device_;
  std::vector<Entry> entries_;
};

// Only styles 1 and 2 pass through; every other value becomes the plain style 0.
int lineStyle(int nodeStyle) { return nodeStyle == 1 || nodeStyle == 2 ? nodeStyle : 0; }

DisplayHost* hostOf(const ViewDisplay* display) {
  Diagram* diagram = display->diagram();
  // A host that is not a DisplayHost gives null, and hostFont then falls back to a device font.
  return diagram ? dynamic_cast<DisplayHost*>(diagram->host.get()) : nullptr;
}

Device::Font* hostFont(const ViewDisplay* display, Device* device) {
  DisplayHost* host = hostOf(display);
  // Without a display host, the device's font is looked up with a null name and size -1.
  return host ? host->Font() : device->LookupFont(nullptr, -1, 0);
}

bool stopped(const ViewDisplay* display) { return display->aborted; }

// A device rectangle of a logical box.
struct DeviceBox {
  int x1, y1, x2, y2;
};
DeviceBox toDevice(const Device* device, int x1, int y1, int x2, int y2) {
  // Each coordinate is converted separately, so the device box keeps the logical corner order.
  return DeviceBox{device->ToDevice(x1), device->ToDevice(y1), device->ToDevice(x2), device->ToDevice(y2)};
}

// ---- menus and regions

void addEntry(Graph::Menu* root, int command, KdbEntity* entity) {
  // A separator has no text and is always added, even when entity is null.
  if (command == CMD_SEPARATOR) {
    new Graph::Menu(root, nullptr, CMD_SEPARATOR);
    return;
  }
  // The entry copies the text.
  if (const char* name = drawMenuText(command, entity)) new Graph::Menu(root, name, command);
}

int filterSwitchCommand() {
  // The menu offers the opposite of the filters' current enabled state.
  return GraphicFilterList().IsEnabled() ? CMD_DISABLE_FILTERS : CMD_ENABLE_FILTERS;
}

class NodeRegion : public Graph::HitRegion {
 public:
  NodeRegion(const DeviceBox& b, ViewDisplay* display, KdbEntity* entity, DiagTreeNode* node)
      : HitRegion(15, b.x1, b.y1, b.x2, b.y2), display_(display), entity_(entity), node_(node) {}

  void Action(Device* device, int kind, int x, int y) override {
    // Device positions are unscaled to logical coordinates and rounded by adding 0.5 before
    // truncation.
    const int lx = static_cast<int>(device->Unscale(x) + 0.5), ly = static_cast<int>(device->Unscale(y) + 0.5);
    // tree is null for diagrams that treeOf does not recognise, such as declaration diagrams; the
    // tree-only menu entries and the double-click selection are then skipped.
    TreeDiag* tree = treeOf(display_->diagram());
    switch (kind) {
      case Graph::HIT_CLICK:
        device->SelectEntity(entity_);
        break;
      case Graph::HIT_HOVER:
        device->ShowTooltip(lx, ly);
        device->TooltipText(entity_ ? kdbEntityLongname(entity_) : "", 0);
        device->TooltipEnd();
        break;
      case Graph::HIT_RIGHT_CLICK: {
        Graph::Menu menu;
        auto add = [&](std::initializer_list<int> commands) {
          for (int command : commands) addEntry(&menu, command, entity_);
        };
        add({CMD_SELECT});
        // Declaration nodes register with a null node, so their menus have no Highlight entry.
        if (node_) add({CMD_HIGHLIGHT, CMD_SEPARATOR});
        add({filterSwitchCommand(), CMD_EDIT_FILTERS, CMD_FILTER_NAME, CMD_FILTER_TYPE, CMD_FILTER_FILE});
        if (tree) add({CMD_SEPARATOR, CMD_OPEN_NODE, CMD_OPEN_ALL, CMD_CLOSE_NODE});
        // The display keeps the node and entity that the menu was opened on, set before the menu
        // is shown.
        display_->menuNode = node_;
        display_->menuEntity = entity_;
        device->ShowEntityMenu(lx, ly, entity_, &menu);
        break;
      }
      case Graph::HIT_DOUBLE_CLICK:
        device->ActivateEntity(entity_);
        // A double click always activates the entity; selection and refresh happen only for a tree
        // node.
        if (tree && node_) {
          tree_select(tree, node_);
          display_->RequestRefresh(false);
        }
        break;
      default:
        break;
    }
  }

 private:
  ViewDisplay* display_;
  KdbEntity* entity_;
  DiagTreeNode* node_;
};

class ExpandRegion : public Graph::HitRegion {
 public:
  ExpandRegion(const DeviceBox& b, ViewDisplay* display, DiagTreeNode* node)
      : HitRegion(12, b.x1, b.y1, b.x2, b.y2), display_(display), node_(node) {}

  void Action(Device* device, int kind, int x, int y) override {
    TreeDiag* tree = treeOf(display_->diagram());
    // Expand markers act only in tree diagrams; other hit kinds are ignored.
    if (!tree) return;
    if (kind == Graph::HIT_RIGHT_CLICK) {
      Graph::Menu menu;
      for (int command : {CMD_OPEN_NODE, CMD_OPEN_ALL, CMD_CLOSE_NODE}) addEntry(&menu, command, nullptr);
      display_->menuNode = node_;
      // node_ is dereferenced without a check, because expand regions are only made for tree nodes
      // in drawTreeDiagram.
      display_->menuEntity = node_->entity;
      device->ShowPopupMenu(static_cast<int>(device->Unscale(x) + 0.5), static_cast<int>(device->Unscale(y) + 0.5),
                            nullptr, &menu);
    } else if (kind == Graph::HIT_DOUBLE_CLICK) {
      // Toggling changes which nodes are open, and the refresh is requested with true; selection
      // at 703 requests it with false.
      tree_toggle(tree, node_);
      display_->RequestRefresh(true);
    }
  }

 private:
  ViewDisplay* display_;
  DiagTreeNode* node_;
};

class BackgroundRegion : public Graph::HitRegion {
 public:
  BackgroundRegion(const DeviceBox& b, ViewDisplay* display)
      : HitRegion(12, b.x1, b.y1, b.x2, b.y2), display_(display) {}

  void Action(Device* device, int kind, int x, int y) override {
    TreeDiag* tree = treeOf(display_->diagram());
    if (kind == Graph::HIT_RIGHT_CLICK) {
      Graph::Menu menu;
      // Filter entries come first; the open and close entries are added only for tree diagrams.
      for (int command : std::initializer_list<int>{filterSwitchCommand(), CMD_EDIT_FILTERS})
        addEntry(&menu, command, nullptr);
      if (tree)
        for (int command : {CMD_SEPARATOR, CMD_OPEN_ALL, CMD_CLOSE_ALL}) addEntry(&menu, command, nullptr);
      // Clearing menuNode and menuEntity marks the menu as opened on the background and not on a
      // node.
      display_->menuNode = nullptr;
      display_->menuEntity = nullptr;
      // The options object lives only until ShowPopupMenu returns, then the unique_ptr destroys
      // it.
      std::unique_ptr<GraphOptions> options = display_->NewOptions();
      device->ShowPopupMenu(static_cast<int>(device->Unscale(x) + 0.5), static_cast<int>(device->Unscale(y) + 0.5),
                            options.get(), &menu);
    } else if (kind == Graph::HIT_DOUBLE_CLICK && tree) {
      // A double click on the background selects null, so no node stays selected.
      tree_select(tree, nullptr);
      display_->RequestRefresh(false);
    }
  }

 private:
  ViewDisplay* display_;
};

void addNodeRegion(Graph::HitRegionList* regions, Device* device, ViewDisplay* display, const DiagBox& box,
                   KdbEntity* entity, DiagTreeNode* node) {
  // Without a region list, nothing is registered for hit testing; drawing goes on as usual.
  if (!regions) return;
  regions->AddBack(std::make_unique<NodeRegion>(toDevice(device, box.x1, box.y1, box.x2, box.y2), display, entity,
                                                node));
}

// Turns a brace list into a vector, so the points can be passed to Polygon as data() and size().
std::vector<RealPoint> realPoints(std::initializer_list<RealPoint> points) { return points; }

}  // namespace

// ---- progress

void drawProgressStart(ViewDisplay* display, int total, const char* message) {
  // The total is at least 1, so the modulo and the division in drawProgressStep are defined. For
  // example, total 1234 gives step 12.
  display->progressTotal = std::max(1, total);
  display->progressCount = 0;
  display->progressStep = std::clamp(display->progressTotal / 100, 1, 100);
  display->progressMessage = message ? message : "";
}

void drawProgressStep(ViewDisplay* display) {
  ++display->progressCount;
  // Counting past the total raises the total, so the percent stays at most 100.
  if (display->progressCount > display->progressTotal) display->progressTotal = display->progressCount;
  if (display->progressCount % display->progressStep != 0) return;
  Device* device = display->Device();
  // Interactive devices are never sent progress reports, but the count still advances.
  if (device->IsInteractive()) return;
  const int percent = static_cast<int>(static_cast<double>(display->progressCount) / display->progressTotal * 100.0);
  device->ReportProgress(percent, display->progressMessage.c_str());
}

// ---- shapes, arrowheads, labels

void drawNodeShape(Device* device, const Diagram* diagram, int shape, int size, int slash, int x1, int y1, int x2,
                   int y2, Device::Pen* pen, Device::Color* fill, Device::Font* font) {
  const int h = y2 - y1;
  const double ymid = y1 + h / 2.0;
  // The inner outline is drawn only for NODE_DOUBLE at a device scale of at least 50. d is the
  // DrawDouble property, unscaled, and is 0 otherwise.
  const bool twice = size == NODE_DOUBLE && device->Scale() >= 50;
  const double d = twice ? device->Unscale(propInt(diagram ? diagram->view : nullptr, 0, "DrawDouble",
                                                   diagram ? diagram->options.get() : nullptr))
                         : 0.0;
  const double ax = x1, ay = y1, bx = x2, by = y2;
  switch (shape) {
    case NODE_SHAPE_HEXAGON: {
      // The corner cut is the smaller of 5 and half the height in integer division; h = 20 gives
      // 5, and h = 6 gives 3. The point list starts and ends at the left middle, which closes the
      // outline.
      const double c = std::min(5, h / 2);
      const auto outer = realPoints({{ax, ymid}, {ax + c, ay}, {bx - c, ay}, {bx, ymid}, {bx - c, by}, {ax + c, by},
                                     {ax, ymid}});
      device->Polygon(outer.data(), static_cast<int>(outer.size()), pen, fill);
      if (twice && h > 0) {
        // The inner cut shrinks in proportion to the half height, so the inner slanted sides stay
        // parallel to the outer ones; h = 20, c = 5 and d = 2 give e = 5 * 8 / 10 = 4. The h > 0
        // test keeps the division defined.
        const double e = c * (h / 2.0 - d) / (h / 2.0);
        const auto inner = realPoints({{ax + d, ymid}, {ax + d + e, ay + d}, {bx - d - e, ay + d}, {bx - d, ymid},
                                       {bx - d - e, by - d}, {ax + d + e, by - d}, {ax + d, ymid}});
        device->Polygon(inner.data(), static_cast<int>(inner.size()), pen, nullptr);
      }
      break;
    }
    case NODE_SHAPE_OCTAGON: {
      // The cut is the smaller of 8 and a third of the height in integer division; h = 30 gives 8,
      // and h = 12 gives 4.
      const double c = std::min(8, h / 3);
      auto octagon = [&](double x1o, double y1o, double x2o, double y2o, double cut) {
        return realPoints({{x1o + cut, y1o}, {x2o - cut, y1o}, {x2o, y1o + cut}, {x2o, y2o - cut}, {x2o - cut, y2o},
                           {x1o + cut, y2o}, {x1o, y2o - cut}, {x1o, y1o + cut}, {x1o + cut, y1o}});
      };
      const auto outer = octagon(ax, ay, bx, by, c);
      device->Polygon(outer.data(), static_cast<int>(outer.size()), pen, fill);
      if (twice) {
        // Insetting by d reduces a 45-degree corner cut by d times √2−1 (about 0.4142), which
        // keeps the inner diagonals parallel. The result is clamped at 0.
        const auto inner = octagon(ax + d, ay + d, bx - d, by - d, std::max(0.0, c - d * 0.4142));
        device->Polygon(inner.data(), static_cast<int>(inner.size()), pen, nullptr);
      }
      break;
    }
    case NODE_SHAPE_OVAL: {
      // The corner radius is 0.75 of the font size but at most half the height. For example, font
      // 12 gives 9, and h = 14 limits it to 7, which fully rounds the ends.
      const double r = std::min(0.75 * device->FontSize(font), h / 2.0);
      device->Rectangle(ax, ay, bx, by, r, pen, fill);
      if (twice) device->Rectangle(ax + d, ay + d, bx - d, by - d, std::max(0.0, r - d), pen, nullptr);
      break;
    }
    case NODE_SHAPE_PARALLELOGRAM: {
      // The skew of 5 puts the top edge 5 to the right and the bottom edge 5 to the left, so the
      // shape reaches past x1 and x2.
      const double s = 5;
      const auto outer = realPoints({{ax + s, ay}, {bx + s, ay}, {bx - s, by}, {ax - s, by}, {ax + s, ay}});
      device->Polygon(outer.data(), static_cast<int>(outer.size()), pen, fill);
      if (twice && h > 0) {
        // The inner skew scales with the inner height, so the sides stay parallel; h = 20, s = 5
        // and d = 2 give t = 5 * 16 / 20 = 4.
        const double t = s * (h - 2 * d) / h;
        const auto inner = realPoints({{ax + d + t, ay + d}, {bx - d + t, ay + d}, {bx - d - t, by - d},
                                       {ax + d - t, by - d}, {ax + d + t, ay + d}});
        device->Polygon(inner.data(), static_cast<int>(inner.size()), pen, nullptr);
      }
      break;
    }
    case NODE_SHAPE_RECTANGLE:
      device->Rectangle(ax, ay, bx, by, pen, fill);
      if (twice) device->Rectangle(ax + d, ay + d, bx - d, by - d, pen, nullptr);
      break;
    // An unknown shape, including no shape, draws no outline; the slash may still be drawn.
    default:
      break;
  }
  if (slash) {
    // The slash runs from bottom-left to top-right with a width-1 pen in the border colour, or in
    // black when no pen is given.
    Device::Pen* thin = device->LookupPen(pen ? pen->color : device->LookupColor("black"), 0, 1);
    const DevicePoint line[2] = {{x1, y2}, {x2, y1}};
    device->Polyline(line, 2, thin);
  }
}

void drawArrowHead(Device* device, const Diagram* diagram, int x, int y, Device::Pen* pen, int direction) {
  const View* view = diagram ? diagram->view : nullptr;
  const ::OptionList* options = diagram ? diagram->options.get() : nullptr;
  // The triangle's tip is at (x, y), its base L back from the tip and W to either side. For
  // example, ARROW_DOWN at (100, 50) with L = 8 and W = 4 has its base at (96, 42) and (104, 42).
  const int L = propInt(view, 0, "DrawArrowLength", options);
  const int W = propInt(view, 0, "DrawArrowWidth", options);
  DevicePoint base[2];
  switch (direction) {
    case ARROW_UP: base[0] = {x - W, y + L}, base[1] = {x + W, y + L}; break;
    case ARROW_RIGHT: base[0] = {x - L, y - W}, base[1] = {x - L, y + W}; break;
    case ARROW_DOWN: base[0] = {x - W, y - L}, base[1] = {x + W, y - L}; break;
    case ARROW_LEFT: base[0] = {x + L, y - W}, base[1] = {x + L, y + W}; break;
    // An unknown direction draws no head.
    default: return;
  }
  const DevicePoint points[4] = {{x, y}, base[0], base[1], {x, y}};
  // The head is filled with the pen's colour, or left unfilled when there is no pen.
  device->Polygon(points, 4, pen, pen ? pen->color : nullptr);
}

void drawLabel(Device* device, Device::Font* font, const std::string& text, Device::Color* color,
               Device::Color* background, int x, int y) {
  // An empty label makes no device text object.
  if (text.empty()) return;
  device->PutText(x, y, device->LookupText(text.c_str(), font, color, background));
}

const char* drawMenuText(int command, KdbEntity* entity) {
  // Every quoted text shares one static string, so a returned pointer stays valid only until the
  // next quoted command; addEntry relies on the menu entry copying it.
  static std::string text;
  auto quoted = [](const char* prefix, const char* value) -> const char* {
    // A missing criterion text gives null, and addEntry then leaves the entry out.
    if (!value) return nullptr;
    text = std::string(prefix) + value + "'";
    return text.c_str();
  };
  switch (command) {
    case CMD_SEPARATOR: return "";
    case CMD_CLOSE_ALL: return "Close All Nodes";
    case CMD_CLOSE_NODE: return "Close Node";
    case CMD_DISABLE_FILTERS: return "Disable Graphic Filters";
    case CMD_EDIT_FILTERS: return "Edit Graphic Filters";
    case CMD_ENABLE_FILTERS: return "Enable Graphic Filters";
    case CMD_FILTER_FILE:
      return quoted("Filter Entities Defined In File '",
                    GraphicFilterList::CriterionText(entity, FILTER_BY_DEFINITION_FILE));
    case CMD_FILTER_NAME:
      return quoted("Filter Entities Named '", GraphicFilterList::CriterionText(entity, FILTER_BY_LONG_NAME));
    case CMD_FILTER_TYPE: {
      const char* type = GraphicFilterList::CriterionText(entity, FILTER_BY_TYPE_TEXT);
      // An empty type text is treated like a missing one, so no type filter is offered.
      return quoted("Filter Entities With Typetext '", type && *type ? type : nullptr);
    }
    case CMD_HIGHLIGHT: return "Highlight Path";
    case CMD_OPEN_ALL: return "Open All Nodes";
    case CMD_OPEN_NODE: return "Open Node";
    case CMD_SELECT: return "Select Entity";
    default: return nullptr;
  }
}

// ---- whole diagrams

void drawAddBackgroundRegion(ViewDisplay* display, Graph::HitRegionList* regions, int width, int height) {
  if (!regions) return;
  regions->AddBack(std::make_unique<BackgroundRegion>(toDevice(display->Device(), 0, 0, width, height), display));
}

void drawTreeDiagram(ViewDisplay* display, Device* device, Graph::HitRegionList* regions, int width, int height) {
  Diagram* diagram = display->diagram();
  TreeDiag* tree = treeOf(diagram);
  if (!tree) return;
  // The drawing origin is the root box's top-left corner, or 0,0 for a tree without a root.
  const int originX = tree->root ? tree->root->box.x1 : 0, originY = tree->root ? tree->root->box.y1 : 0;
  device->Begin(width, height, originX, originY, device->Background());
  Palette palette(device);
  Device::Font* font = hostFont(display, device);
  const bool structure = device->HasStructure() != 0;
  // Relations and nodes are each stepped once, so the total counts both lists.
  drawProgressStart(display, static_cast<int>(tree->relations.size() + tree->nodes.size()), "Draw Graph");

  for (const auto& owned : tree->relations) {
    // An abort returns at once, leaving the drawing partial and skipping the edge connections at
    // the end.
    if (stopped(display)) return;
    const TreeRelation* relation = owned.get();
    drawProgressStep(display);
    if (!tree_relationVisible(relation)) continue;
    if (structure) device->AddEdge(relation);
    int x[20], y[20];
    int n = tree_relationPoints(tree, relation, x, y, 1);
    // Width-1 pens come from the palette cache; wider pens are looked up on the device each time.
    Device::Pen* pen = relation->width == 1 ? palette.Pen(relation->colour, 0)
                                            : device->LookupPen(palette.Color(relation->colour), 0, relation->width);
    // A device that routes edges itself receives only the first and last point.
    if (n > 2 && device->RoutesEdges()) {
      x[1] = x[n - 1];
      y[1] = y[n - 1];
      n = 2;
    }
    std::vector<DevicePoint> points;
    for (int i = 0; i < n; ++i) points.push_back(DevicePoint{x[i], y[i]});
    device->Polyline(points.data(), n, pen);
    // The arrowhead is placed at the last point, in the relation's arrow direction.
    if (n > 0) drawArrowHead(device, diagram, x[n - 1], y[n - 1], pen, relation->arrow);
    if (structure) device->FinishEdge();
  }

  for (const auto& owned : tree->nodes) {
    if (stopped(display)) return;
    DiagTreeNode* node = owned.get();
    drawProgressStep(display);
    if (!tree_nodeVisible(node)) continue;
    if (structure) device->AddNode(node);
    const DiagBox& b = node->box;
    Device::Color* fill = palette.Color(node->background);
    drawNodeShape(device, diagram, node->shape, node->size, node->slash, b.x1, b.y1, b.x2, b.y2,
                  palette.Pen(node->borderColour, lineStyle(node->style)), fill, font);
    addNodeRegion(regions, device, display, b, node->entity, node);
    Device::Color* textColour = palette.Color(node->textColour);
    // The label is drawn on the node's fill, or on the device background when the node has no
    // shape or no fill.
    Device::Color* labelBackground = node->shape == NODE_SHAPE_NONE || !fill ? device->Background() : fill;
    const DiagBox text = tree_boxOffset(b.x1, b.y1, node->textBox);
    drawLabel(device, font, node->label, textColour, labelBackground, text.x1, text.y1);
    // Sub labels are placed relative to the main label's box and share its colours.
    if (tree->subview)
      for (const TreeSub& sub : node->subs) {
        const DiagBox at = tree_boxOffset(text.x1, text.y1, sub.box);
        drawLabel(device, font, sub.label, textColour, labelBackground, at.x1, at.y1);
      }
    if (structure) device->FinishNode();
    if (node->state != TREE_LEAF) {
      const double half = tree->expandSize / 2.0;
      // The marker radius is half the expand size, or its unscaled value when that is smaller.
      const double r = std::min(half, device->Unscale(half));
      Device::Color* marker = palette.Color(node->expandColour);
      device->Ellipse(static_cast<double>(node->markerX), static_cast<double>(node->markerY), r, r,
                      palette.Pen(node->expandColour, 0), marker);
      if (regions) {
        // The hit area is the square around the marker, with the radius rounded to whole units.
        const int ri = static_cast<int>(r + 0.5);
        regions->AddBack(std::make_unique<ExpandRegion>(
            toDevice(device, node->markerX - ri, node->markerY - ri, node->markerX + ri, node->markerY + ri), display,
            node));
      }
    }
  }

  // Edges are connected only after all nodes and edges have been added, so both ends exist on the
  // device.
  if (!structure) return;
  // Left-to-right and top-to-bottom trees connect from→to; every other orientation connects
  // to→from.
  const bool forward = tree->orientation == TREE_LEFT_TO_RIGHT || tree->orientation == TREE_TOP_TO_BOTTOM;
  for (const auto& owned : tree->relations) {
    const TreeRelation* relation = owned.get();
    if (!tree_relationVisible(relation)) continue;
    if (forward) device->ConnectEdge(relation, relation->from, relation->to);
    else device->ConnectEdge(relation, relation->to, relation->from);
  }
}

void drawDeclDiagram(ViewDisplay* display, Device* device, Graph::HitRegionList* regions, int width, int height) {
  Diagram* diagram = display->diagram();
  DeclDiag* decl = declOf(diagram);
  // Nothing is drawn without a centre node, not even the background region.
  if (!decl || !decl->centre) return;
  const DeclNode& centre = *decl->centre;
  const DiagBox& cb = centre.box;
  device->Begin(width, height, cb.x1, cb.y1, device->Background());
  Device::Font* font = hostFont(display, device);
  Device::Color* white = device->LookupColor("white");
  Device::Color* black = device->LookupColor("black");
  // Declaration diagrams use these fixed colours and not the colour registry.
  Device::Color* red = device->LookupColorRgb(140, 32, 32);
  Device::Color* blue = device->LookupColorRgb(32, 32, 140);
  Device::Pen* redPen = device->LookupPen(red, 0, 1);
  Device::Pen* bluePens[3] = {device->LookupPen(blue, 0, 1), device->LookupPen(blue, 1, 1),
                              device->LookupPen(blue, 2, 1)};
  const bool structure = device->HasStructure() != 0;

  // Only the nodes of visible regions are counted; the centre node is drawn without a step.
  int total = 0;
  for (const DeclRegion& region : decl->regions)
    if (region.visible) total += static_cast<int>(region.nodes.size());
  drawProgressStart(display, total, "Draw Graph");

  if (structure) device->AddNode(diagram);
  drawNodeShape(device, diagram, NODE_SHAPE_RECTANGLE, NODE_SINGLE, 0, cb.x1, cb.y1, cb.x2, cb.y2, bluePens[0], white,
                font);
  const DiagBox centreText = tree_boxOffset(cb.x1, cb.y1, centre.textBox);
  drawLabel(device, font, centre.label, red, white, centreText.x1, centreText.y1);
  if (structure) device->FinishNode();

  for (const DeclRegion& region : decl->regions) {
    if (stopped(display)) break;
    if (!region.visible || region.nodes.empty()) continue;
    // Outer regions use absolute coordinates; the others are offset by the centre box's top-left
    // corner.
    const int ax = region.outer ? region.X : region.X + cb.x1;
    const int ay = region.outer ? region.Y : region.Y + cb.y1;
    if (!region.title.empty()) {
      const DiagBox title = tree_boxOffset(ax, ay, region.titleBox);
      drawLabel(device, font, region.title, black, device->Background(), title.x1, title.y1);
    }
    if (region.outer) {
      if (region.arrows == 2) {
        for (const auto& owned : region.nodes) {
          // With two arrows, each node gets its own line ending at its vertical middle; a box at
          // y1 10 with height 20 and region.Y 100 gives m = 120.
          const int m = owned->box.y1 + owned->box.height() / 2 + region.Y;
          if (structure) device->AddEdge(owned.get());
          const DevicePoint line[4] = {{region.x[0], region.y[0]}, {region.x[1], region.y[1]}, {region.x[2], m},
                                       {region.x[3], m}};
          device->Polyline(line, 4, redPen);
          // Direction 2 puts the head at each line's end; otherwise every head goes to the
          // region's fixed head point.
          if (region.direction == 2) drawArrowHead(device, diagram, region.x[3], m, redPen, region.headDirection);
          else drawArrowHead(device, diagram, region.headX, region.headY, redPen, region.headDirection);
          if (structure) device->FinishEdge();
        }
      } else {
        // Otherwise the region has one shared line and one head, with no edge structure.
        const DevicePoint line[4] = {{region.x[0], region.y[0]}, {region.x[1], region.y[1]},
                                     {region.x[2], region.y[2]}, {region.x[3], region.y[3]}};
        device->Polyline(line, 4, redPen);
        drawArrowHead(device, diagram, region.headX, region.headY, redPen, region.headDirection);
      }
    }
    for (const auto& owned : region.nodes) {
      if (stopped(display)) break;
      const DeclNode& node = *owned;
      drawProgressStep(display);
      if (structure) device->AddNode(&node);
      const DiagBox b = tree_boxOffset(ax, ay, node.box);
      drawNodeShape(device, diagram, node.shape, node.size, node.slash, b.x1, b.y1, b.x2, b.y2,
                    bluePens[lineStyle(node.style)], white, font);
      // A null node keeps tree-only menu entries and highlighting away from declaration nodes.
      addNodeRegion(regions, device, display, b, node.entity, nullptr);
      const DiagBox text = tree_boxOffset(b.x1, b.y1, node.textBox);
      drawLabel(device, font, node.label, black, node.shape == NODE_SHAPE_NONE ? device->Background() : white, text.x1,
                text.y1);
      if (structure) device->FinishNode();
    }
  }

  // Each two-arrow outer edge is connected from the diagram, which stands for the centre node, to
  // its node.
  if (structure)
    for (const DeclRegion& region : decl->regions)
      if (region.visible && region.outer && region.arrows == 2)
        for (const auto& owned : region.nodes) device->ConnectEdge(owned.get(), diagram, owned.get());
  // The centre's hit region is added last, after every region's node regions, and carries the
  // diagram's entity.
  addNodeRegion(regions, device, display, cb, diagram->entity, nullptr);
}
