// Declaration diagrams: one entity as a central box with the entities
// related to it grouped in up to eleven named regions around and inside it.
// Each region is a named subview of the Decl view saying which relations and
// kinds fill it; outer regions are joined to the box by a connector line.
//
// Coordinates are ints, y downwards. Region nodes are relative to their
// region's anchor; inner regions' anchors are relative to the box's top left
// corner, outer ones absolute.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graph/diagrams/diagnode.h"
#include "graph/diagrams/diagram.h"

enum DeclRegionIndex : int {
  DECL_OUTER_UPPER_LEFT = 0, DECL_OUTER_UPPER_CENTER = 1, DECL_OUTER_UPPER_RIGHT = 2, DECL_OUTER_LEFT = 3,
  DECL_OUTER_RIGHT = 4, DECL_UPPER_LEFT = 5, DECL_UPPER_RIGHT = 6, DECL_MIDDLE_LEFT = 7, DECL_MIDDLE_RIGHT = 8,
  DECL_LOWER_LEFT = 9, DECL_LOWER_RIGHT = 10, DECL_REGION_COUNT = 11
};
enum DeclPosition : int { DECL_INSIDE_LINE = 1, DECL_ON_LINE = 2, DECL_OVER_LINE = 3 };
// Arrowhead directions of connectors.
enum DeclHead : int { DECL_HEAD_RIGHT = 2, DECL_HEAD_LEFT = 4 };

struct DeclNode {
  View* view = nullptr;  // the region's subview; the view itself for the centre
  dgRelation relation;   // what the node came from (empty for the centre)
  KdbEntity* entity = nullptr;
  std::string label;
  int shape = 0, size = 0, slash = 0, style = 0;
  int position = DECL_ON_LINE;
  DiagBox box;
  DiagBox textBox;  // relative to the box's top left corner
  int arrowKind = 0;
};

struct DeclRegion {
  const char* name = "";
  int visible = 0;
  std::string title;  // outer regions
  View* subview = nullptr;
  int growsRight = 0;
  int outer = 0;
  std::vector<std::unique_ptr<DeclNode>> nodes;
  int W = 0, H = 0;  // extent of the content
  int X = 0, Y = 0;  // anchor
  int E = 0;         // widest node (or the title) with its offset
  DiagBox titleBox;  // relative to the anchor
  int x[4] = {0, 0, 0, 0};  // connector points
  int y[4] = {0, 0, 0, 0};
  int direction = 1;  // 1 In, 2 Out
  int arrow = 1;
  int arrows = 0;
  int headDirection = 0, headX = 0, headY = 0;
};

class DeclDiag : public DiagramKindData {
 public:
  explicit DeclDiag(Diagram* diagram);

  void layout() override;
  void reload(int keepCollapsed) override;
  void copyInto(Diagram* to, int load) const override;

  std::unique_ptr<DeclNode> centre;
  std::string title;
  DeclRegion regions[DECL_REGION_COUNT];

  void initRegions();
};

DeclDiag* decl_diagNew(Diagram* diagram);
DeclDiag* declOf(const Diagram* diagram);
void decl_diagLoad(DeclDiag* decl);
void decl_layout(DeclDiag* decl);
void decl_reload(DeclDiag* decl);
void decl_diagAbort(DeclDiag* decl);
