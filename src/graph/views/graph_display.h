// The graph catalogue and graph displays. For one entity the catalogue names
// every graph that can be drawn for it (the configured views that start at
// it) with its kind, and makes the drawing job of a name on a device. A
// drawing job (GraphDisplay) owns its device, knows its scale and options
// and draws itself when asked; every live job is in one process-wide list,
// so that all of them redraw when the graphic filters change.
//
// Options are read and set through options objects (GraphOptions), which
// also parse option strings of "name=value" items separated by ";", names
// and values given by unique prefixes without regard to case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graph/devices/device.h"
#include "graph/diagrams/diagram.h"

struct KdbEntity;
struct DiagTreeNode;

enum GraphKind : int { GRAPH_VIEW = 1, GRAPH_DEVICE_SCRIPT = 2, GRAPH_GV_SCRIPT = 3 };

class GraphOptions {
 public:
  GraphOptions() = default;
  GraphOptions(const GraphOptions&) = delete;
  GraphOptions& operator=(const GraphOptions&) = delete;
  virtual ~GraphOptions() = default;

  // The option's current value, or null.
  virtual const char* Get(const char* name) = 0;
  virtual void Set(const char* name, const char* value, int redraw) = 0;
  // Applies the items of the text in order: null when all were applied,
  // else the first error ("unknown option: ...", "non-unique option: ...",
  // "no value for option: ...", "unknown value: ...", "non-unique value:
  // ..."); the items before it stay applied. The text lives until the next
  // error of any options object.
  const char* Parse(const char* text);
  // Null-terminated arrays that last until the next call on this object.
  virtual const char* const* Names() = 0;
  virtual const char* const* Values(const char* name) = 0;
};

// Options objects made from lists of strings: the arrays they hand out.
class ListedOptions : public GraphOptions {
 protected:
  const char* const* Hand(std::vector<std::string> texts, bool values);

 private:
  std::vector<std::string> names_, values_;
  std::vector<const char*> namePtrs_, valuePtrs_;
};

// The host of a view display's diagram: measures labels in its current
// font on the device and passes progress to it.
class DisplayHost : public DiagramHost {
 public:
  explicit DisplayHost(Graph::Device* device) : device_(device) {}

  int FontSize() override { return size_; }
  int IsInteractive() override;
  void SetFont(const char* name, int size) override;
  void Progress(int percent, const char* message) override;
  void MeasureText(const char* text, int* width, int* height, int textColour, int fillColour) override;

  const std::string& FontName() const { return name_; }
  // The current font on the device.
  Graph::Device::Font* Font();

 private:
  Graph::Device* device_;
  std::string name_ = "Times";
  int size_ = 10;
};

class GraphDisplay {
 public:
  // Takes the device.
  explicit GraphDisplay(Graph::Device* device);
  GraphDisplay(const GraphDisplay&) = delete;
  GraphDisplay& operator=(const GraphDisplay&) = delete;
  virtual ~GraphDisplay();

  virtual void SetScale(int percent);
  virtual void Abort() = 0;
  virtual int IsAborted() = 0;
  // A new display of the same drawing on the device (which it takes).
  virtual GraphDisplay* CloneOnDevice(Graph::Device* device) = 0;
  virtual void Draw() = 0;
  virtual void Invalidate() {}
  // The display's own options object (owned by the display), or null.
  virtual GraphOptions* OptionList() = 0;

  // Draw, unless a redraw of any display is running.
  void Redraw();
  // Invalidates every live display in list order; a display may leave the
  // list during its own call.
  static void RedrawAll();
  static int LiveCount();
  // Options forwarding to OptionList(); the caller owns them.
  std::unique_ptr<GraphOptions> NewOptions();

  Graph::Device* Device() const { return device_.get(); }
  int Scale() const { return scale_; }

 private:
  std::unique_ptr<Graph::Device> device_;
  int scale_ = 100;
};

// The options of a display: whatever its OptionList() answers.
class DisplayOptions : public GraphOptions {
 public:
  explicit DisplayOptions(GraphDisplay* display) : display_(display) {}
  const char* Get(const char* name) override;
  void Set(const char* name, const char* value, int redraw) override;
  const char* const* Names() override;
  const char* const* Values(const char* name) override;

 private:
  GraphOptions* target() const { return display_ ? display_->OptionList() : nullptr; }
  GraphDisplay* display_;
};

class ViewDisplay;

// Options read from an option list: the current values, the visible names
// (without "Scale", sorted without case) and each option's values.
class OptionListOptions : public ListedOptions {
 public:
  const char* Get(const char* name) override;
  const char* const* Names() override;
  const char* const* Values(const char* name) override;

 protected:
  virtual const ::OptionList* List() const = 0;
};

// The options of a configured view's display: the diagram's option list.
class ViewDisplayOptions : public OptionListOptions {
 public:
  explicit ViewDisplayOptions(ViewDisplay* display) : display_(display) {}
  void Set(const char* name, const char* value, int redraw) override;

 protected:
  const ::OptionList* List() const override;

 private:
  ViewDisplay* display_;
};

// The options of every view of a title, read only.
class ViewTitleOptions : public OptionListOptions {
 public:
  explicit ViewTitleOptions(std::unique_ptr<::OptionList> options);
  ~ViewTitleOptions() override;
  void Set(const char*, const char*, int) override {}

 protected:
  const ::OptionList* List() const override { return options_.get(); }

 private:
  std::unique_ptr<::OptionList> options_;
};

enum ViewDisplayPhase : int { PHASE_IDLE = 0, PHASE_LOADING = 1, PHASE_LAYOUT = 2, PHASE_DRAWING = 3 };

// The display of a configured view (kind 1): a diagram of the view for the
// entity, measured on the device, loaded, laid out and drawn when asked.
class ViewDisplay : public GraphDisplay {
 public:
  ViewDisplay(const char* name, KdbEntity* entity, Graph::Device* device);
  ~ViewDisplay() override;

  void SetScale(int percent) override;
  void Abort() override;
  int IsAborted() override;
  GraphDisplay* CloneOnDevice(Graph::Device* device) override;
  void Draw() override;
  void Invalidate() override;
  GraphOptions* OptionList() override { return &options_; }

  // Asks the device to redraw (an interactive device answers by drawing).
  void RequestRefresh(bool rebuildRegions);
  // Runs a command of the last menu shown for a region of this display
  // (the codes of the menu entries).
  void MenuCommand(int command);

  Diagram* diagram() const { return diagram_; }
  int phase() const { return phase_; }

  // ---- drawing state, read and written by the diagram drawing
  bool reloadPending = false, relayoutPending = false, rebuildRegions = false, filtersChanged = false;
  bool aborted = false;  // abort of the drawing phase
  bool busy = false;     // a tree is being changed: no drawing
  int progressStep = 1, progressCount = 0, progressTotal = 1;
  std::string progressMessage;
  // What the last menu belongs to: a tree node and an entity, or neither
  // (the background menu).
  DiagTreeNode* menuNode = nullptr;
  KdbEntity* menuEntity = nullptr;

 private:
  ViewDisplay(Diagram* diagram, Graph::Device* device);

  Diagram* diagram_ = nullptr;
  int phase_ = PHASE_IDLE;
  ViewDisplayOptions options_{this};
};

class GraphCatalog {
 public:
  explicit GraphCatalog(KdbEntity* entity);
  GraphCatalog(const GraphCatalog&) = delete;
  GraphCatalog& operator=(const GraphCatalog&) = delete;

  // 0 when the catalogue does not hold the name (compared without case).
  int Kind(const char* name) const;
  // The display of the name, which takes the device; for an unknown name
  // the device is deleted and the answer is null.
  GraphDisplay* CreateDisplay(const char* name, Graph::Device* device);
  // Null-terminated names sorted without case, and their kinds (0-ended).
  const char* const* Names() const { return names_.data(); }
  const int* Kinds() const { return kinds_.data(); }

 private:
  void AddName(const char* name, int kind);

  KdbEntity* entity_;
  std::vector<std::string> owned_;
  std::vector<const char*> names_;
  std::vector<int> kinds_;
};

// Every graph regardless of entity (the view titles) with a read-only
// options object each; both arrays end with null and belong to the module
// until the next call. Returns the count.
int graphListAllNames(const char* const** names, GraphOptions* const** options);

// The status text of a diagram's filtered entity count.
std::string graphFilteredStatus(int filtered);
