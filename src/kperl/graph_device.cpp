#include "kperl/graph_device.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/plugins/script_graphs.h"
#include "kperl/kperl.h"
#include "kperl/kperl_arg.h"
#include "kperl/perl_call.h"
#include "kperl/plugin_catalog.h"
#include "kperl/plugin_graphs.h"
#include "kperl/script_runner.h"
#include "util/text/str.h"

#include "kperl/perl_api.h"

namespace {

const char* const kPluginKind = "Graph::Device";
const char* const kDeviceClass = "Kenwise::Graph::Device";

// ---- what a script holds during one drawing

// A colour, font or pen of the drawing's device, as its handle names it.
struct Lent {
  Graph::Device* device;
  void* object;
};

// The device lent to do_draw and everything the script looked up on it.
// All its handles die with the drawing: an object the script keeps past
// do_draw is refused with a message, never dereferenced.
class DrawingScope {
 public:
  explicit DrawingScope(Graph::Device* device)
      : device_(device), handle_(kperlHandleAdd(KperlHandleKind::Device, device)), outer_(current_) {
    current_ = this;
  }
  ~DrawingScope() {
    kperlHandleRemove(KperlHandleKind::Device, handle_);
    for (const auto& [kind, handle] : made_) kperlHandleRemove(kind, handle);
    current_ = outer_;
  }
  DrawingScope(const DrawingScope&) = delete;
  DrawingScope& operator=(const DrawingScope&) = delete;

  KperlHandle handle() const { return handle_; }

  // A handle for an object the device handed out.
  static KperlHandle Lend(KperlHandleKind kind, Graph::Device* device, void* object) {
    for (DrawingScope* scope = current_; scope; scope = scope->outer_) {
      if (scope->device_ != device) continue;
      scope->lent_.push_back(std::make_unique<Lent>(Lent{device, object}));
      const KperlHandle handle = kperlHandleAdd(kind, scope->lent_.back().get());
      scope->made_.emplace_back(kind, handle);
      return handle;
    }
    return 0;
  }

 private:
  Graph::Device* device_;
  KperlHandle handle_;
  DrawingScope* outer_;
  std::vector<std::unique_ptr<Lent>> lent_;
  std::vector<std::pair<KperlHandleKind, KperlHandle>> made_;
  static DrawingScope* current_;
};

DrawingScope* DrawingScope::current_ = nullptr;

// A reference to the handle blessed into the class (a new value, one
// reference for the caller).
SV* blessedHandle(pTHX_ KperlHandle handle, const char* className) {
  SV* ref = newRV_noinc(newSViv(static_cast<IV>(handle)));
  return sv_bless(ref, gv_stashpv(className, GV_ADD));
}

const char* const* namesForCatalog(KdbEntity* entity) { return deviceGraphPlugins(entity); }

GraphDisplay* createForCatalog(Graph::Device* device, const char* name, KdbEntity* entity) {
  return new GraphDeviceDisplay(device, name, entity);
}

}  // namespace

// ---- the catalogue's side

const char* const* deviceGraphPlugins(KdbEntity* entity) {
  return pluginGraphNameArray(kPluginKind, entity, GlobalTest::NoArgument);
}

int deviceGraphAppliesTo(const char* name, KdbEntity* entity) {
  return pluginGraphApplies(kPluginKind, name, entity, GlobalTest::NoArgument);
}

void kperlInstallGraphDevice() { graphInstallScriptKind(GRAPH_DEVICE_SCRIPT, namesForCatalog, createForCatalog); }

// ---- the display

GraphDeviceDisplay::GraphDeviceDisplay(Graph::Device* device, const char* name, KdbEntity* entity)
    : GraphDisplay(device), name_(name ? name : ""), package_(pluginGraphPackage(kPluginKind, name_.c_str())), entity_(entity) {}

GraphDeviceDisplay::~GraphDeviceDisplay() = default;

GraphDisplay* GraphDeviceDisplay::CloneOnDevice(Graph::Device* device) {
  return new GraphDeviceDisplay(device, name_.c_str(), entity_);
}

void GraphDeviceDisplay::Draw() {
  // Without a plug-in there is nothing to call (and "::do_draw" would name
  // a function of the main package).
  if (package_.empty()) return;
  PerlInterpreter* my_perl = kdbperl_get();
  if (!my_perl) return;
  DrawingScope scope(Device());
  std::vector<KperlCallArg> args{KperlCallArg::Value(blessedHandle(aTHX_ scope.handle(), kDeviceClass))};
  // The script's error is not reported: the drawing is whatever it drew
  // before it died.
  const std::string function = package_ + "::do_draw";
  (void)kperlCall(function.c_str(), nullptr, args, KperlCallContext::Void);
}

// ---- the package Kenwise::Graph::Device

namespace {

// Everything below may die into the script: no object with a destructor may
// be alive in these frames when they do.

// The handle an object argument holds: a reference blessed into the class
// (or a class derived from it); 0 for anything else.
KperlHandle objectHandle(pTHX_ SV* value, const char* className) {
  if (!value || !SvROK(value) || !sv_derived_from(value, className)) return 0;
  SV* inner = SvRV(value);
  if (SvROK(inner) || !looks_like_number(inner)) return 0;
  return static_cast<KperlHandle>(SvIV(inner));
}

// The live object of an object argument; dies with the usage text for a
// value that is not such an object, and with a message naming the function
// for one whose drawing has ended.
void* liveObject(pTHX_ SV* value, const char* className, KperlHandleKind kind, const char* function,
                 const char* usage) {
  const KperlHandle handle = objectHandle(aTHX_ value, className);
  if (handle == 0) apiUsage(aTHX_ usage);
  void* object = kperlHandleFind(kind, handle);
  if (!object)
    Perl_croak(aTHX_ "Kenwise::Graph::Device::%s: the %s was kept past the drawing that made it", function,
               kperlHandleKindName(kind));
  return object;
}

Graph::Device* deviceArg(pTHX_ SV* value, const char* function, const char* usage) {
  return static_cast<Graph::Device*>(liveObject(aTHX_ value, kDeviceClass, KperlHandleKind::Device, function, usage));
}

// A colour, font or pen argument, which must belong to the device.
template <typename T>
T* lentArg(pTHX_ SV* value, Graph::Device* device, const char* className, KperlHandleKind kind,
           const char* function, const char* usage) {
  auto* lent = static_cast<Lent*>(liveObject(aTHX_ value, className, kind, function, usage));
  if (lent->device != device) apiUsage(aTHX_ usage);
  return static_cast<T*>(lent->object);
}

Graph::Device::Color* colorArg(pTHX_ SV* value, Graph::Device* device, const char* function, const char* usage) {
  return lentArg<Graph::Device::Color>(aTHX_ value, device, "Kenwise::Graph::Device::Color", KperlHandleKind::Color,
                                       function, usage);
}

Graph::Device::Pen* penArg(pTHX_ SV* value, Graph::Device* device, const char* function, const char* usage) {
  return lentArg<Graph::Device::Pen>(aTHX_ value, device, "Kenwise::Graph::Device::Pen", KperlHandleKind::Pen,
                                     function, usage);
}

Graph::Device::Font* fontArg(pTHX_ SV* value, Graph::Device* device, const char* function, const char* usage) {
  return lentArg<Graph::Device::Font>(aTHX_ value, device, "Kenwise::Graph::Device::Font", KperlHandleKind::Font,
                                      function, usage);
}

// An integer argument: a plain value, not a reference.
int intArg(pTHX_ SV* value, const char* usage) {
  if (SvROK(value)) apiUsage(aTHX_ usage);
  return static_cast<int>(SvIV(value));
}

bool holdsInteger(pTHX_ SV* value) { return !SvROK(value) && SvOK(value) && looks_like_number(value); }

// The object handed back for a colour, font or pen; undef when the device
// gave none.
SV* lentResult(pTHX_ Graph::Device* device, void* object, KperlHandleKind kind, const char* className) {
  if (!object) return &PL_sv_undef;
  const KperlHandle handle = DrawingScope::Lend(kind, device, object);
  if (handle == 0) return &PL_sv_undef;
  return sv_2mortal(blessedHandle(aTHX_ handle, className));
}

// The points of a coordinate array (x and y alternately; an unpaired last
// element is ignored) into the buffer.
void pointsArg(pTHX_ SV* value, std::vector<Graph::DevicePoint>& buffer, const char* usage) {
  if (!SvROK(value) || SvTYPE(SvRV(value)) != SVt_PVAV) apiUsage(aTHX_ usage);
  AV* array = reinterpret_cast<AV*>(SvRV(value));
  const SSize_t count = (av_len(array) + 1) / 2;
  buffer.resize(static_cast<size_t>(count));
  for (SSize_t i = 0; i < count; ++i) {
    SV** x = av_fetch(array, 2 * i, 0);
    SV** y = av_fetch(array, 2 * i + 1, 0);
    buffer[static_cast<size_t>(i)] = Graph::DevicePoint{x ? static_cast<int>(SvIV(*x)) : 0,
                                                        y ? static_cast<int>(SvIV(*y)) : 0};
  }
}

// The point buffers of line and polygon, grown as needed and kept.
std::vector<Graph::DevicePoint>& lineBuffer() {
  static std::vector<Graph::DevicePoint> points;
  return points;
}

std::vector<Graph::DevicePoint>& polygonBuffer() {
  static std::vector<Graph::DevicePoint> points;
  return points;
}

// A style word compared without regard to case: its index in the table, 0
// for a missing or other word.
int styleArg(pTHX_ SV* value, const char* const* words, int count) {
  if (!value || !SvOK(value) || SvROK(value)) return 0;
  const char* text = SvPV_nolen(value);
  for (int i = 0; i < count; ++i)
    if (strICmp(text, words[i]) == 0) return i;
  return 0;
}

void xs_begin(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: begin(device,width,height)";
  apiCheckCount(aTHX_ items, 3, 3, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "begin", usage);
  const int width = intArg(aTHX_ ST(1), usage);
  const int height = intArg(aTHX_ ST(2), usage);
  device->Begin(width, height, nullptr);
  XSRETURN_UNDEF;
}

void xs_color(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: color(device,name or r,g,b)";
  if (items != 2 && items != 4) apiUsage(aTHX_ usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "color", usage);
  Graph::Device::Color* color = nullptr;
  if (items == 2) {
    if (SvROK(ST(1))) apiUsage(aTHX_ usage);
    color = device->LookupColor(apiString(aTHX_ ST(1)));
  } else {
    const int red = intArg(aTHX_ ST(1), usage), green = intArg(aTHX_ ST(2), usage), blue = intArg(aTHX_ ST(3), usage);
    color = device->LookupColorRgb(red, green, blue);
  }
  ST(0) = lentResult(aTHX_ device, color, KperlHandleKind::Color, "Kenwise::Graph::Device::Color");
  XSRETURN(1);
}

void xs_ellipse(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: ellipse(device,x,y,rx,ry,pen [,bgcolor])";
  apiCheckCount(aTHX_ items, 6, 7, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "ellipse", usage);
  const int x = intArg(aTHX_ ST(1), usage), y = intArg(aTHX_ ST(2), usage);
  const int rx = intArg(aTHX_ ST(3), usage), ry = intArg(aTHX_ ST(4), usage);
  Graph::Device::Pen* pen = penArg(aTHX_ ST(5), device, "ellipse", usage);
  Graph::Device::Color* fill = items > 6 ? colorArg(aTHX_ ST(6), device, "ellipse", usage) : nullptr;
  device->Ellipse(x, y, rx, ry, pen, fill);
  XSRETURN_UNDEF;
}

void xs_end(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: end(device)";
  apiCheckCount(aTHX_ items, 1, 1, usage);
  deviceArg(aTHX_ ST(0), "end", usage)->End();
  XSRETURN_UNDEF;
}

void xs_font(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: font(device,name [,size [,style]])";
  static const char* const styles[] = {"NORMAL", "BOLD", "ITALIC", "BOLDITALIC"};
  apiCheckCount(aTHX_ items, 2, 4, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "font", usage);
  if (SvROK(ST(1))) apiUsage(aTHX_ usage);
  const char* name = apiString(aTHX_ ST(1));
  const int size = items > 2 ? intArg(aTHX_ ST(2), usage) : 12;
  const int flags = items > 3 ? styleArg(aTHX_ ST(3), styles, 4) : 0;
  Graph::Device::Font* font = device->LookupFont(name, size, flags);
  ST(0) = lentResult(aTHX_ device, font, KperlHandleKind::Font, "Kenwise::Graph::Device::Font");
  XSRETURN(1);
}

void xs_line(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: line(device,array (x,y),pen)";
  apiCheckCount(aTHX_ items, 3, 3, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "line", usage);
  Graph::Device::Pen* pen = penArg(aTHX_ ST(2), device, "line", usage);
  std::vector<Graph::DevicePoint>& points = lineBuffer();
  pointsArg(aTHX_ ST(1), points, usage);
  device->Polyline(points.data(), static_cast<int>(points.size()), pen);
  XSRETURN_UNDEF;
}

void xs_pen(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: pen(device,color [,style [,width]])";
  static const char* const styles[] = {"SOLID", "DASHED", "DOTTED"};
  apiCheckCount(aTHX_ items, 2, 4, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "pen", usage);
  Graph::Device::Color* color = colorArg(aTHX_ ST(1), device, "pen", usage);
  const int style = items > 2 ? styleArg(aTHX_ ST(2), styles, 3) : 0;
  const int width = items > 3 ? intArg(aTHX_ ST(3), usage) : 1;
  Graph::Device::Pen* pen = device->LookupPen(color, style, width);
  ST(0) = lentResult(aTHX_ device, pen, KperlHandleKind::Pen, "Kenwise::Graph::Device::Pen");
  XSRETURN(1);
}

void xs_polygon(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: polygon(device,array (x,y),pen [,bgcolor])";
  apiCheckCount(aTHX_ items, 3, 4, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "polygon", usage);
  Graph::Device::Pen* pen = penArg(aTHX_ ST(2), device, "polygon", usage);
  Graph::Device::Color* fill = items > 3 ? colorArg(aTHX_ ST(3), device, "polygon", usage) : nullptr;
  std::vector<Graph::DevicePoint>& points = polygonBuffer();
  pointsArg(aTHX_ ST(1), points, usage);
  device->Polygon(points.data(), static_cast<int>(points.size()), pen, fill);
  XSRETURN_UNDEF;
}

void xs_rectangle(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: rectangle(device,x1,y1,x2,y2[,radius],pen [,bgcolor])";
  apiCheckCount(aTHX_ items, 6, 8, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "rectangle", usage);
  const int x1 = intArg(aTHX_ ST(1), usage), y1 = intArg(aTHX_ ST(2), usage);
  const int x2 = intArg(aTHX_ ST(3), usage), y2 = intArg(aTHX_ ST(4), usage);
  // The argument after y2 is the radius when it holds an integer; then a
  // pen must follow.
  const bool hasRadius = holdsInteger(aTHX_ ST(5));
  if (hasRadius && items == 6) apiUsage(aTHX_ usage);
  if (!hasRadius && items == 8) apiUsage(aTHX_ usage);
  const int radius = hasRadius ? intArg(aTHX_ ST(5), usage) : 0;
  const I32 penAt = hasRadius ? 6 : 5;
  Graph::Device::Pen* pen = penArg(aTHX_ ST(penAt), device, "rectangle", usage);
  Graph::Device::Color* fill = items > penAt + 1 ? colorArg(aTHX_ ST(penAt + 1), device, "rectangle", usage) : nullptr;
  device->Rectangle(x1, y1, x2, y2, radius, pen, fill);
  XSRETURN_UNDEF;
}

void xs_text(pTHX_ CV*) {
  dXSARGS;
  static const char usage[] = "Usage: text(device,x,y,string,Font,Color [,BGColor])";
  apiCheckCount(aTHX_ items, 6, 7, usage);
  Graph::Device* device = deviceArg(aTHX_ ST(0), "text", usage);
  const int x = intArg(aTHX_ ST(1), usage), y = intArg(aTHX_ ST(2), usage);
  if (SvROK(ST(3))) apiUsage(aTHX_ usage);
  const char* string = apiString(aTHX_ ST(3));
  Graph::Device::Font* font = fontArg(aTHX_ ST(4), device, "text", usage);
  Graph::Device::Color* color = colorArg(aTHX_ ST(5), device, "text", usage);
  Graph::Device::Color* background = items > 6 ? colorArg(aTHX_ ST(6), device, "text", usage) : nullptr;
  device->PutText(x, y, device->LookupText(string, font, color, background));
  XSRETURN_UNDEF;
}

}  // namespace

void kperlRegisterGraphDevice(PerlInterpreter* my_perl) {
  struct Entry {
    const char* name;
    KperlXsub function;
  };
  static const Entry entries[] = {
      {"Kenwise::Graph::Device::begin", xs_begin},   {"Kenwise::Graph::Device::color", xs_color},
      {"Kenwise::Graph::Device::ellipse", xs_ellipse}, {"Kenwise::Graph::Device::end", xs_end},
      {"Kenwise::Graph::Device::font", xs_font},     {"Kenwise::Graph::Device::line", xs_line},
      {"Kenwise::Graph::Device::pen", xs_pen},       {"Kenwise::Graph::Device::polygon", xs_polygon},
      {"Kenwise::Graph::Device::rectangle", xs_rectangle}, {"Kenwise::Graph::Device::text", xs_text},
  };
  for (const Entry& entry : entries) newXS(entry.name, entry.function, __FILE__);
  kperlInstallGraphDevice();
}
