#include "kperl/kperl.h"

#include <unistd.h>

#include <string>

#include "kperl/anomaly.h"
#include "kperl/graph_device.h"
#include "kperl/gv_display.h"
#include "kperl/kperl_arg.h"
#include "kperl/perl_kenwise.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

#include "kperl/perl_embed.h"

extern "C" void boot_DynaLoader(pTHX_ CV* cv);
extern char** environ;

namespace {

PerlInterpreter* g_perl = nullptr;
int g_obsoletePasses = 0;
bool g_sysInit = false;
std::string g_startError;

std::string withoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Files and directories that older installations left in the Perl directory
// and that would shadow the current modules: a Kenwise.pm at the top of
// Perl/ (the module now lives in Perl/VLT), the native Api library of the
// days when it was a loadable XS module, and a Graph module since replaced.
// Every failure (missing, not empty, no permission) is ignored.
void removeObsoleteFiles() {
  g_obsoletePasses = 1;
  static const char* const files[] = {"Kenwise.pm",
                                      "Kenwise.html",
                                      "auto/Kenwise/Api/Api.so",
                                      "auto/Kenwise/Api/Api.sl",
                                      "auto/Kenwise/Api/Api.dll",
                                      "VLT/Kenwise/Graph.pm"};
  static const char* const dirs[] = {"auto/Kenwise/Api", "auto/Kenwise"};
  const std::string perlDir = kperlPerlDir();
  for (const char* name : files) (void)::unlink((perlDir + "/" + name).c_str());
  for (const char* name : dirs) (void)::rmdir((perlDir + "/" + name).c_str());
}

// The initialisation hook of perl_parse: the installation's module
// directories after Perl's own, then every native function Perl can call.
void kdbperl_init(pTHX) {
  if (AV* inc = get_av("INC", 0)) {
    av_push(inc, newSVpv(kperlModuleDir().c_str(), 0));
    av_push(inc, newSVpv(kperlPerlDir().c_str(), 0));
  }
  newXS("DynaLoader::boot_DynaLoader", boot_DynaLoader, __FILE__);
  kperlRegisterObjectBridge(aTHX);
  register_api_xs(aTHX);
  register_anomaly_xs(aTHX);
  kperlRegisterGraphDevice(aTHX);
  register_gv_xs(aTHX);
}

// Makes and starts an interpreter; null (and the error text kept) on failure.
PerlInterpreter* startInterpreter() {
  if (!g_sysInit) {
    static int argc = 1;
    static char name[] = "kperl";
    static char* argvStore[] = {name, nullptr};
    static char** argv = argvStore;
    static char** env = environ;
    PERL_SYS_INIT3(&argc, &argv, &env);
    g_sysInit = true;
  }
  PerlInterpreter* my_perl = perl_alloc();
  if (!my_perl) {
    g_startError = "cannot allocate the Perl interpreter";
    return nullptr;
  }
  PERL_SET_CONTEXT(my_perl);
  perl_construct(my_perl);
  PL_perl_destruct_level = 1;
  static char a0[] = "kperl", a1[] = "-e", a2[] = "0";
  static char* args[] = {a0, a1, a2, nullptr};
  int failed = perl_parse(my_perl, kdbperl_init, 3, args, nullptr);
  if (!failed) {
    // The module is loaded by an evaluated "use" rather than by the parsed
    // program, so that Perl's error text of a missing or broken module is
    // kept instead of only printed.
    eval_pv("use Kenwise; 1", FALSE);
    if (SvTRUE(ERRSV)) {
      g_startError = SvPV_nolen(ERRSV);
      failed = 1;
    }
  } else {
    g_startError = "cannot start the Perl interpreter";
  }
  if (failed) {
    perl_destruct(my_perl);
    perl_free(my_perl);
    return nullptr;
  }
  g_startError.clear();
  return my_perl;
}

}  // namespace

PerlInterpreter* kdbperl_get() {
  if (!g_perl) {
    if (!g_obsoletePasses) removeObsoleteFiles();
    g_perl = startInterpreter();
    if (!g_perl) return nullptr;
  }
  PERL_SET_CONTEXT(g_perl);
  return g_perl;
}

const std::string& kdbperl_error() { return g_startError; }

std::string kperlPerlDir() {
  char* dir = vlthomeBuildBinPath("Perl");
  std::string result = withoutTrailingSeparator(dir ? dir : "");
  memFree(dir, "kperlPerlDir");
  return result;
}

std::string kperlModuleDir() { return kperlPerlDir() + "/VLT"; }

void kperlFlush() {
  if (!g_perl) return;
  dTHXa(g_perl);
  PERL_SET_CONTEXT(g_perl);
  PerlIO_flush(nullptr);
}
