// A drawing device for the display tests that records what reaches it:
// drawing slots as short texts, the structure calls, menus, regions,
// progress and status; it can say it is interactive, keep structure and
// route edges itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graph/devices/device.h"

// Device for display tests that records drawing calls, structure calls, menus and reports; three
// public flags decide what it says it can do.
class RecordingDevice : public Graph::Device {
 public:
  // Answered by IsInteractive, RoutesEdges and HasStructure; all start at 0 and tests set them
  // before drawing.
  int interactive = 0;
  int structure = 0;
  int routes = 0;

  std::vector<std::string> calls;  // "page w h", "end", "rect", "polygon", "polyline", "ellipse", "text <string>"
  std::vector<std::string> texts;
  // Progress percentages, one per report and parallel to progressTexts.
  std::vector<int> progress;
  std::vector<std::string> progressTexts;
  std::vector<std::string> statuses;
  // Replaced on each menu, so only the last one shown is kept.
  std::vector<std::string> menu;  // entries of the last menu shown
  bool menuHadOptions = false;
  int refreshes = 0;
  // Each edit as kind and text, with a null text stored as "(null)".
  std::vector<std::pair<int, std::string>> filterEdits;
  std::vector<std::string> structureCalls;
  std::function<void()> onProgress;
  std::vector<std::string> entityCalls;  // "select", "activate", "tooltip <text>"

  int IsInteractive() override { return interactive; }
  int RoutesEdges() override { return routes; }
  int HasStructure() override { return structure; }
  void Refresh() override { ++refreshes; }
  // A null status is stored as "(null)", so it is told apart from an empty one.
  void Status(const char* text) override { statuses.emplace_back(text ? text : "(null)"); }
  void EditGraphicFilter(int kind, const char* text) override { filterEdits.emplace_back(kind, text ? text : "(null)"); }

  void SelectEntity(KdbEntity*) override { entityCalls.push_back("select"); }
  void ActivateEntity(KdbEntity*) override { entityCalls.push_back("activate"); }
  void TooltipText(const char* text, int) override { entityCalls.push_back(std::string("tooltip ") + text); }

  // Counts calls equal to what or starting with what and a space: Count("polygon") counts "polygon
  // 7", while Count("polyline 2") counts only two-point lines.
  int Count(const std::string& what) const {
    int n = 0;
    for (const std::string& call : calls)
      if (call == what || call.rfind(what + " ", 0) == 0) ++n;
    return n;
  }

 protected:
  // Fixed metrics of 7 pixels per character and 14 high, as FixedHost uses, so drawn sizes match
  // measured ones.
  Text* NewText(const char* string, Font* font, Color* color, Color* background) override {
    Text* text = new Text(string, font, color, background);
    text->width = 7 * static_cast<int>(text->string.size());
    text->height = 14;
    return text;
  }
  void BeginPage(int w, int h, Color*, int, int) override {
    calls.push_back("page " + std::to_string(w) + " " + std::to_string(h));
  }
  void EndPage() override { calls.push_back("end"); }
  void DrawEllipse(int, int, int, int, Pen*, Color*) override { calls.push_back("ellipse"); }
  void DrawPolyline(const Graph::DevicePoint*, int n, Pen*) override {
    calls.push_back("polyline " + std::to_string(n));
  }
  void DrawPolygon(const Graph::DevicePoint*, int n, Pen*, Color*) override {
    calls.push_back("polygon " + std::to_string(n));
  }
  void DrawRectangle(int, int, int, int, int, Pen*, Color*) override { calls.push_back("rect"); }
  void DrawText(int, int, Text* text, Color*) override {
    calls.push_back("text " + text->string);
    texts.push_back(text->string);
  }
  // The call is always recorded, but an edge comes back only when structure is set; a plain device
  // gets null.
  Edge* NewEdge() override {
    structureCalls.push_back("edge");
    return structure ? new Edge : nullptr;
  }
  void EndEdge() override { structureCalls.push_back("/edge"); }
  Node* NewNode() override {
    structureCalls.push_back("node");
    return structure ? new Node : nullptr;
  }
  void EndNode() override { structureCalls.push_back("/node"); }
  // Records "connect-missing" when the edge or either node is null.
  void Connect(Edge* edge, Node* from, Node* to) override {
    structureCalls.push_back(edge && from && to ? "connect" : "connect-missing");
  }
  // Entity menus never carry options; popup menus note whether an options list came with them.
  void EntityMenu(int, int, KdbEntity*, Graph::Menu* m) override { record(m, false); }
  void PopupMenu(int, int, GraphOptions* options, Graph::Menu* m) override { record(m, options != nullptr); }
  void Progress(int percent, const char* text) override {
    progress.push_back(percent);
    progressTexts.emplace_back(text ? text : "");
    if (onProgress) onProgress();
  }

 private:
  // Replaces the last menu; an entry without a name becomes "", the form the tests expect for
  // separators.
  void record(Graph::Menu* m, bool withOptions) {
    menu.clear();
    menuHadOptions = withOptions;
    if (m)
      for (const Graph::Menu* entry : m->children) menu.push_back(entry->name.value_or(""));
  }
};
