// Device drawings of plug-in scripts: plug-ins of the kind "Graph::Device"
// draw a picture themselves on whatever drawing device they are handed,
// through the Perl package Kenwise::Graph::Device (begin, color, ellipse,
// end, font, line, pen, polygon, rectangle, text). The graph catalogue lists
// them as kind 2 (GRAPH_DEVICE_SCRIPT).
//
// A plug-in answers the package functions test_entity (with a Kenwise::Ent
// object) and test_global (without arguments) with a number, and do_draw,
// called with the device object, draws.
#pragma once

#include "graph/views/graph_display.h"

struct KdbEntity;
struct interpreter;
typedef struct interpreter PerlInterpreter;

// The sorted, null-terminated names of the device drawings that offer
// themselves for the entity (for the whole database when null): every
// active, unshadowed plug-in whose test answers a value other than -1. The
// array is replaced by the next call.
const char* const* deviceGraphPlugins(KdbEntity* entity);
// 1 when the named drawing's test answers exactly 1, else 0.
int deviceGraphAppliesTo(const char* name, KdbEntity* entity);

// The display of a device drawing: each Draw calls the plug-in's do_draw
// with a new device object. Abort does nothing; the script is never asked.
class GraphDeviceDisplay : public GraphDisplay {
 public:
  // Takes the device.
  GraphDeviceDisplay(Graph::Device* device, const char* name, KdbEntity* entity);
  ~GraphDeviceDisplay() override;

  void Abort() override {}
  int IsAborted() override { return 0; }
  GraphDisplay* CloneOnDevice(Graph::Device* device) override;
  void Draw() override;
  GraphOptions* OptionList() override { return nullptr; }

  const std::string& Name() const { return name_; }
  // The plug-in's package; empty when no plug-in has the name.
  const std::string& Package() const { return package_; }
  KdbEntity* Entity() const { return entity_; }

 private:
  std::string name_;
  std::string package_;
  KdbEntity* entity_;
};

// Registers the package Kenwise::Graph::Device (the interpreter's start).
void kperlRegisterGraphDevice(PerlInterpreter* my_perl);
// Installs the device drawings in the graph catalogue (idempotent).
void kperlInstallGraphDevice();
