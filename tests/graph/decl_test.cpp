// Declaration diagrams loaded from a database of small C functions and laid
// out with a fixed host (7 pixels a character, 14 a line).
#include <cstring>

#include "diagram_db.h"
#include "graph/diagrams/decl.h"

namespace decl_test {

using Strings = std::vector<std::string>;

const char kViews[] = R"(
Decl VIEW "Calls Only" {
  StartEntity: c function;
  SUBVIEW OuterRight { Title: "Calls"; Relation: c call; Direction: Out; }
}
Decl VIEW "Around" {
  StartEntity: c function;
  Title: "[kind]  [name]";
  DrawArrowWidth: 20;
  SUBVIEW OuterUpperLeft { Title: "Defined In"; Relation: c definein; Direction: In; }
  SUBVIEW OuterLeft { Title: "Called By"; Relation: c callby; Direction: In; }
  SUBVIEW OuterRight { Title: "Calls"; Relation: c call; Position: InsideLine; }
  SUBVIEW UpperLeft { Relation: c define; Entity: c parameter; Position: OverLine; }
}
Decl VIEW "Bare" { StartEntity: c function; }
)";

// Defaults of the layout properties.
constexpr int B = 10, NX = 15, NY = 15, NS = 30, Sib = 12, Off = 15, TY = 20, AL = 8, AK = 5, AW = 4;

class DeclTest : public DiagramDb {
 protected:
  void SetUp() override {
    DiagramDb::SetUp();
    openWith(kViews);
    ASSERT_STREQ(configLastError(), "");
  }

  DeclDiag* decl(const char* title, const char* function) {
    DeclDiag* d = declOf(make(title, function));
    EXPECT_NE(d, nullptr);
    return d;
  }

  static Strings labels(const DeclRegion& region) {
    Strings out;
    for (const auto& node : region.nodes) out.push_back(node->label);
    return out;
  }
};

TEST_F(DeclTest, OnlyOuterRightFilled) {
  DeclDiag* d = decl("Calls Only", "three");
  const DeclNode& centre = *d->centre;
  EXPECT_EQ(centre.label, "three");
  EXPECT_EQ(d->title, "three");
  for (int i = 0; i < DECL_REGION_COUNT; ++i) EXPECT_EQ(d->regions[i].visible, i == DECL_OUTER_RIGHT) << i;

  // The box: the border on the left and top, the label's room inside.
  EXPECT_EQ(centre.box.x1, B);
  EXPECT_EQ(centre.box.y1, B);
  EXPECT_EQ(centre.box.x2, B + 7 * 5 + 2 * NX);
  EXPECT_EQ(centre.box.y2, B + 14 + 2 * NY);
  EXPECT_EQ(centre.textBox.x1, NX);
  EXPECT_EQ(centre.textBox.y1, NY);

  const DeclRegion& calls = d->regions[DECL_OUTER_RIGHT];
  EXPECT_EQ(labels(calls), (Strings{"aaa", "bbb", "ccc"}));
  EXPECT_EQ(calls.X, centre.box.x2 + NS + AK + 2 * AL);
  EXPECT_EQ(calls.Y, centre.box.y1 + 14 + NY);
  // The title, then the nodes a sibling gap apart; the first DrawRegionTitleY
  // below the title's top.
  EXPECT_EQ(calls.titleBox.x2, 7 * 5);
  const int nodeHeight = 14 + 2 * NY;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls.nodes[i]->box.y1, 14 + TY + i * (nodeHeight + Sib));
    EXPECT_EQ(calls.nodes[i]->box.x1, 0);
    EXPECT_EQ(calls.nodes[i]->box.x2, 7 * 3 + 2 * NX);
  }
  EXPECT_EQ(calls.H, 14 + TY + 3 * nodeHeight + 2 * Sib);
  EXPECT_EQ(d->width, calls.X + calls.W + B);
  EXPECT_EQ(d->height, calls.Y + calls.H + B);

  // The connector leaves the box's right edge AW below its top.
  const int k = 2 * AL + AK / 2;
  EXPECT_EQ(std::vector<int>(calls.x, calls.x + 4),
            (std::vector<int>{centre.box.x2, calls.X - k, calls.X - k, calls.X}));
  EXPECT_EQ(std::vector<int>(calls.y, calls.y + 4),
            (std::vector<int>{centre.box.y1 + AW, centre.box.y1 + AW, calls.Y + calls.H - AW, calls.Y + calls.H - AW}));
  EXPECT_EQ(calls.headDirection, DECL_HEAD_RIGHT);
  EXPECT_EQ(calls.headX, calls.X);
}

TEST_F(DeclTest, RegionsAroundAndInsideTheBox) {
  DeclDiag* d = decl("Around", "params");
  const DeclNode& centre = *d->centre;
  const DeclRegion* R = d->regions;
  EXPECT_EQ(d->title, "Function params");
  ASSERT_TRUE(R[DECL_OUTER_UPPER_LEFT].visible && R[DECL_OUTER_LEFT].visible && R[DECL_OUTER_RIGHT].visible);
  EXPECT_EQ(labels(R[DECL_OUTER_LEFT]), Strings{"usep"});
  EXPECT_EQ(labels(R[DECL_UPPER_LEFT]), (Strings{"first", "second"}));

  // Two left outer regions and one right: the label's room grows to 4 AW
  // (AW is 20 here) above the inner regions.
  const int aw = 20;
  EXPECT_EQ(R[DECL_UPPER_LEFT].Y, 4 * aw + NS);
  EXPECT_EQ(R[DECL_OUTER_LEFT].Y, centre.box.y1 + 4 * aw);
  EXPECT_EQ(centre.box.y1, B + R[DECL_OUTER_UPPER_LEFT].H + NS);
  EXPECT_EQ(R[DECL_OUTER_UPPER_LEFT].Y, B);

  // InsideLine moves a node DrawOffset into the region, OverLine DrawOffset
  // out over the box's edge, which moves the box right by as much.
  const DeclNode& call = *R[DECL_OUTER_RIGHT].nodes.front();
  EXPECT_EQ(call.box.x1, Off);
  EXPECT_EQ(R[DECL_OUTER_RIGHT].E, call.box.width() + Off);
  const DeclNode& param = *R[DECL_UPPER_LEFT].nodes.front();
  EXPECT_EQ(param.box.x1, -Off);
  EXPECT_EQ(R[DECL_UPPER_LEFT].W - R[DECL_UPPER_LEFT].E, Off);
  const int left = std::max(R[DECL_OUTER_UPPER_LEFT].W, R[DECL_OUTER_LEFT].W);
  EXPECT_EQ(centre.box.x1, B + left + NS + AK + 2 * AL + Off);
  // Regions growing left end at the box's left side less the connector room.
  EXPECT_EQ(R[DECL_OUTER_LEFT].X - R[DECL_OUTER_LEFT].E + R[DECL_OUTER_LEFT].W, B + left);

  // Connectors on the left take successive heights 2 AW apart; In heads
  // point at the box.
  EXPECT_EQ(R[DECL_OUTER_UPPER_LEFT].y[0], centre.box.y1 + aw);
  EXPECT_EQ(R[DECL_OUTER_LEFT].y[0], centre.box.y1 + 3 * aw);
  EXPECT_EQ(R[DECL_OUTER_LEFT].x[0], centre.box.x1);
  EXPECT_EQ(R[DECL_OUTER_LEFT].headDirection, DECL_HEAD_RIGHT);
  EXPECT_EQ(R[DECL_OUTER_LEFT].headY, centre.box.y1 + 3 * aw);
  EXPECT_EQ(R[DECL_OUTER_RIGHT].y[0], centre.box.y1 + aw);

  // A copy is loaded and laid out again from the database.
  Diagram* copy = diagCopy(d->diag, std::make_unique<FixedHost>(), 0);
  DeclDiag* c = declOf(copy);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width, d->width);
  EXPECT_EQ(c->height, d->height);
  EXPECT_EQ(labels(c->regions[DECL_UPPER_LEFT]), labels(R[DECL_UPPER_LEFT]));
  // Laying out again gives the same geometry.
  const int width = d->width, x = R[DECL_OUTER_RIGHT].X;
  diagLayout(d->diag);
  EXPECT_EQ(d->width, width);
  EXPECT_EQ(R[DECL_OUTER_RIGHT].X, x);
}

TEST_F(DeclTest, WithoutRegionsOnlyTheBoxAndAnAbortEmpties) {
  DeclDiag* d = decl("Bare", "three");
  EXPECT_EQ(d->width, B + 7 * 5 + 2 * NX + B);
  EXPECT_EQ(d->height, B + 14 + 2 * NY + B);
  diagAbort(d->diag);
  diagReload(d->diag, 0);
  EXPECT_EQ(d->centre, nullptr);
  int w = -1, h = -1;
  diagSize(d->diag, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(DeclTest, InstalledDeclarationView) {
  vlthomeSet(installHome().c_str());
  open();
  View* view = viewlogMainView(viewLookup("Declaration"));
  KdbEntity* params = entity("params", "c function");
  Diagram* diagram = diagNew(view, params, nullptr, std::make_unique<FixedHost>(), 1);
  DeclDiag* d = declOf(diagram);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(labels(d->regions[DECL_UPPER_LEFT]), (Strings{"int first", "int second"}));
  EXPECT_EQ(labels(d->regions[DECL_OUTER_LEFT]), Strings{"usep"});
  EXPECT_EQ(labels(d->regions[DECL_OUTER_RIGHT]), Strings{"aaa"});
  EXPECT_EQ(d->regions[DECL_OUTER_LEFT].title, "Called By");
  EXPECT_GT(d->width, 0);
  EXPECT_FALSE(hostOf(diagram)->fonts.empty());
}

}  // namespace decl_test
