// The Visio device: draws into a Visio document through an automation
// interface, keeping graph structure: every node becomes one grouped shape,
// every edge a one-dimensional line glued to the shapes of its two nodes.
//
// The automation interface (VisioAutomation) stands for the Visio
// application; the device only calls it. The back end that connects to an
// application is chosen by a process-wide factory: on this platform no
// Visio application exists, and the default factory reports that. Tests
// install a back end that records the calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/devices/device.h"

namespace Graph {

// A shape of the automation interface; 0 is the empty shape, on which every
// operation does nothing.
using VisioShape = int;

class VisioAutomation {
 public:
  virtual ~VisioAutomation() = default;

  // Minimises the main window and switches screen updates off (true), or
  // switches them back on and restores the window (false).
  virtual void PrepareDrawing(bool unattended) = 0;
  virtual void AddDocument() = 0;
  // The names of the document's fonts, in order.
  virtual std::vector<std::string> DocumentFonts() = 0;
  // Page 1 of the document becomes the current page.
  virtual void UsePage(int number) = 0;
  // Shapes on the current page, in inches from its bottom left corner.
  virtual VisioShape DrawRectangle(double x1, double y1, double x2, double y2) = 0;
  virtual VisioShape DrawOval(double x1, double y1, double x2, double y2) = 0;
  // xy holds x, y pairs; flags 8 for a one-dimensional line, 0 for a closed
  // shape.
  virtual VisioShape DrawPolyline(const std::vector<double>& xy, int flags) = 0;
  // Shape 0 with page set addresses the page sheet.
  virtual void SetFormula(VisioShape shape, int section, int row, int cell, const std::string& formula) = 0;
  virtual void SetPageFormula(int section, int row, int cell, const std::string& formula) = 0;
  virtual void SetText(VisioShape shape, const std::string& text) = 0;
  virtual void GlueTo(VisioShape shape, int section, int row, int cell, VisioShape target, double x, double y) = 0;
  // Deselects all, selects both shapes and groups them: the new group.
  virtual VisioShape Group(VisioShape a, VisioShape b) = 0;
  // Puts a line behind the node shapes.
  virtual void SendToBack(VisioShape shape) = 0;
  // Saves the document under the absolute path; false when it failed.
  virtual bool SaveAs(const std::string& path) = 0;
  virtual void CloseDocument() = 0;
  virtual void Quit() = 0;
};

// Connects to a running Visio application (start: or starts one); null
// when there is none. The default finds none.
using VisioConnector = std::function<std::unique_ptr<VisioAutomation>(bool start)>;
// Installs a connector (an empty one restores the default); returns the
// previous one.
VisioConnector SetVisioConnector(VisioConnector connector);

// What a drawing reports when no Visio application could be reached.
extern const char* const kNoVisioApplication;

class Visio : public Device {
 public:
  class VisioNode : public Node {
   public:
    VisioShape shape = 0;
    int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    void Include(int x, int y);
  };
  class VisioEdge : public Edge {
   public:
    VisioShape line = 0;
    int firstX = -1, firstY = -1, lastX = -1, lastY = -1;
  };
  class VisioFont : public Font {
   public:
    VisioFont(const char* name, int size, int flags, std::string visioName, std::string file)
        : Font(name, size, flags), visioName(std::move(visioName)), file(std::move(file)) {}
    std::string visioName;
    std::string file;  // the TrueType file that measures texts; may be empty
  };

  // A null path leaves the drawing open in Visio.
  explicit Visio(const char* path);
  ~Visio() override;

  // Empty while Visio was reached and the drawing saved; else why not.
  const std::string& Error() const { return error_; }

  Color* Background() override;
  int RoutesEdges() override { return 1; }
  int HasStructure() override { return 1; }

  // Asks a running Visio application (none is started) to quit.
  static void Quit();

 protected:
  Font* NewFont(const char* name, int size, int flags) override;
  Text* NewText(const char* string, Font* font, Color* color, Color* background) override;
  void BeginPage(int width, int height, Color* background, int originX, int originY) override;
  void EndPage() override;
  void DrawEllipse(int cx, int cy, int rx, int ry, Pen* pen, Color* fill) override;
  void DrawPolyline(const DevicePoint* points, int count, Pen* pen) override;
  void DrawPolygon(const DevicePoint* points, int count, Pen* pen, Color* fill) override;
  void DrawRectangle(int x1, int y1, int x2, int y2, int radius, Pen* pen, Color* fill) override;
  void DrawText(int x, int y, Text* text, Color* background) override;
  Edge* NewEdge() override;
  void EndEdge() override;
  Node* NewNode() override;
  void EndNode() override;
  void Connect(Edge* edge, Node* from, Node* to) override;

 private:
  double PageX(int x) const { return x / 72.0 + 0.25; }
  double PageY(int y) const { return (pageHeight_ - y) / 72.0 + 0.25; }
  std::vector<double> PagePoints(const DevicePoint* points, int count) const;
  void ApplyPen(VisioShape shape, const Pen* pen);
  void ApplyFill(VisioShape shape, const Color* fill);
  void AddToNode(VisioShape shape);

  std::unique_ptr<VisioAutomation> visio_;
  std::string path_;
  bool hasPath_ = false;
  bool pageReady_ = false;
  int pageWidth_ = 0, pageHeight_ = 0;
  VisioEdge* edge_ = nullptr;
  VisioNode* node_ = nullptr;
  std::string error_;
};

// The colour formula of a pen, fill or text: "RGB(r,g,b)".
std::string VisioRgb(const Device::Color* color);

}  // namespace Graph
