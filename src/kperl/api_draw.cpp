// Kenwise::Api: an entity's graphs drawn into files (PNG, JPEG, SVG) or into
// Visio, and closing the Visio application a script drew into.
#include <strings.h>

#include <memory>
#include <optional>
#include <string>

#include "graph/devices/device_file.h"
#include "graph/devices/device_svg.h"
#include "graph/devices/device_visio.h"
#include "graph/views/graph_display.h"
#include "graph/views/viewconfig.h"
#include "kperl/perl_api.h"

namespace {

// Set once a drawing went to Visio; visio_quit quits only then.
bool g_visioUsed = false;

enum class DeviceKind { None, File, Svg, Visio };

DeviceKind deviceFor(const std::string& file) {
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return DeviceKind::None;
  const char* extension = file.c_str() + dot;
  if (Graph::ImageTypeOf(file) != Graph::IMAGE_NONE) return DeviceKind::File;
  if (strcasecmp(extension, ".svg") == 0) return DeviceKind::Svg;
  if (strcasecmp(extension, ".vsd") == 0) return DeviceKind::Visio;
  return DeviceKind::None;
}

// Why the device did not make its drawing; empty when it did.
std::string deviceError(Graph::Device* device) {
  if (auto* file = dynamic_cast<Graph::File*>(device)) return file->Error();
  if (auto* svg = dynamic_cast<Graph::Svg*>(device)) return svg->Error();
  if (auto* visio = dynamic_cast<Graph::Visio*>(device)) return visio->Error();
  return "";
}

// Draws the graph on the device (which the job takes) once. The answer is
// the failure text, none when the drawing was made. With stopOnOptionError
// an option string that does not parse leaves the drawing undone.
std::optional<std::string> drawOnce(KdbEntity* entity, const char* graph, const char* options,
                                    Graph::Device* device, bool stopOnOptionError, bool* madeJob) {
  configInstall();  // the views of the open database
  GraphCatalog catalog(entity);
  std::unique_ptr<GraphDisplay> display(catalog.CreateDisplay(graph, device));
  if (madeJob) *madeJob = display != nullptr;
  if (!display) return std::string("unknown graph");
  std::optional<std::string> optionError;
  if (options) {
    std::unique_ptr<GraphOptions> parser = display->NewOptions();
    if (const char* error = parser->Parse(options)) optionError = error;
  }
  if (optionError && stopOnOptionError) return optionError;
  display->Redraw();
  // A drawing that could not be written outweighs an option error: the
  // script must not take a missing file for a made one.
  const std::string failed = deviceError(display->Device());
  if (!failed.empty()) return failed;
  return optionError;
}

struct DrawArgs {
  KdbEntity* entity;
  const char* graph;
  const char* file;
  const char* options;
};

DrawArgs drawArgs(pTHX_ I32 ax, I32 items, const char* usageText) {
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 3, 4, usageText);
  return DrawArgs{apiEntity(aTHX_ ST(0)), apiString(aTHX_ ST(1)), apiString(aTHX_ ST(2)),
                  items > 3 && SvOK(ST(3)) ? apiString(aTHX_ ST(3)) : nullptr};
}

std::optional<std::string> entDraw(const DrawArgs& args) {
  Graph::Device* device = nullptr;
  const DeviceKind kind = deviceFor(args.file);
  if (kind == DeviceKind::File || kind == DeviceKind::Svg) {
    // A file device creates its file at once: an unknown graph must not
    // leave an empty file behind.
    configInstall();
    if (!GraphCatalog(args.entity).Kind(args.graph)) return std::string("unknown graph");
  }
  switch (kind) {
    case DeviceKind::File: device = new Graph::File(args.file); break;
    case DeviceKind::Svg: device = new Graph::Svg(args.file); break;
    case DeviceKind::Visio:
      device = new Graph::Visio(args.file);
      g_visioUsed = true;
      break;
    case DeviceKind::None: return std::string("unsupported file type");
  }
  return drawOnce(args.entity, args.graph, args.options, device, false, nullptr);
}

std::optional<std::string> visioDraw(const DrawArgs& args) {
  bool madeJob = false;
  std::optional<std::string> result =
      drawOnce(args.entity, args.graph, args.options, new Graph::Visio(args.file), true, &madeJob);
  if (madeJob) g_visioUsed = true;
  return result;
}

// Reads the arguments, draws and answers undef or the failure text.
void answerDraw(pTHX_ I32 ax, I32 items, const char* usageText, std::optional<std::string> (*draw)(const DrawArgs&)) {
  const DrawArgs args = drawArgs(aTHX_ ax, items, usageText);
  SV* result = &PL_sv_undef;
  {
    const std::optional<std::string> failed = draw(args);
    if (failed) result = sv_2mortal(newSVpvn(failed->data(), failed->size()));
  }
  ST(0) = result;
}

}  // namespace

void xs_ent_draw(pTHX_ CV*) {
  dXSARGS;
  answerDraw(aTHX_ ax, items, "Usage: Kenwise::Api::ent_draw(entity,graph,file[,options])", entDraw);
  XSRETURN(1);
}

void xs_visio_draw(pTHX_ CV*) {
  dXSARGS;
  answerDraw(aTHX_ ax, items, "Usage: Kenwise::Api::visio_draw(entity,graph,file[,options])", visioDraw);
  XSRETURN(1);
}

void xs_visio_quit(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 0, 0, "Usage: Kenwise::Api::visio_quit()");
  if (g_visioUsed) Graph::Visio::Quit();
  g_visioUsed = false;
  XSRETURN_EMPTY;
}
