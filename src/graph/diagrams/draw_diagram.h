// Drawing laid-out diagrams on devices: a tree or declaration diagram of a
// view display turned into device calls (page, node outlines, labels,
// relation lines and arrowheads, expand markers), with the structure calls
// of devices that keep nodes and connectors, progress reports, and on
// interactive devices the hit regions whose menus run the display's
// commands.
#pragma once

#include <string>

#include "graph/devices/device.h"

struct Diagram;
struct KdbEntity;
class ViewDisplay;

enum NodeShapeKind : int {
  NODE_SHAPE_NONE = 0, NODE_SHAPE_HEXAGON = 1, NODE_SHAPE_OCTAGON = 3, NODE_SHAPE_OVAL = 5,
  NODE_SHAPE_PARALLELOGRAM = 6, NODE_SHAPE_RECTANGLE = 7
};
enum NodeSize : int { NODE_SINGLE = 1, NODE_DOUBLE = 2 };
enum ArrowDirection : int { ARROW_NONE = 0, ARROW_UP = 1, ARROW_RIGHT = 2, ARROW_DOWN = 3, ARROW_LEFT = 4 };

// Menu command codes of the regions.
enum DisplayCommand : int {
  CMD_SEPARATOR = 0, CMD_CLOSE_ALL = 1, CMD_CLOSE_NODE = 2, CMD_DISABLE_FILTERS = 3, CMD_EDIT_FILTERS = 4,
  CMD_ENABLE_FILTERS = 5, CMD_FILTER_FILE = 6, CMD_FILTER_NAME = 7, CMD_FILTER_TYPE = 8, CMD_HIGHLIGHT = 9,
  CMD_OPEN_ALL = 10, CMD_OPEN_NODE = 11, CMD_SELECT = 12
};

// Both draw the whole diagram of the display; the regions list (interactive
// devices) receives the node and expand regions.
void drawTreeDiagram(ViewDisplay* display, Graph::Device* device, Graph::HitRegionList* regions, int width,
                     int height);
void drawDeclDiagram(ViewDisplay* display, Graph::Device* device, Graph::HitRegionList* regions, int width,
                     int height);
// Appends the whole-page region of the display's background menu.
void drawAddBackgroundRegion(ViewDisplay* display, Graph::HitRegionList* regions, int width, int height);

void drawNodeShape(Graph::Device* device, const Diagram* diagram, int shape, int size, int slash, int x1, int y1,
                   int x2, int y2, Graph::Device::Pen* pen, Graph::Device::Color* fill, Graph::Device::Font* font);
void drawArrowHead(Graph::Device* device, const Diagram* diagram, int x, int y, Graph::Device::Pen* pen,
                   int direction);
void drawLabel(Graph::Device* device, Graph::Device::Font* font, const std::string& text,
               Graph::Device::Color* color, Graph::Device::Color* background, int x, int y);

void drawProgressStart(ViewDisplay* display, int total, const char* message);
void drawProgressStep(ViewDisplay* display);

// The text of a menu entry for the entity ("" for a separator); null for
// the filter entries when the entity has no such text.
const char* drawMenuText(int command, KdbEntity* entity);
