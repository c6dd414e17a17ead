#include "cfront/kenc_modules.h"

namespace {

KencModules g_none;
KencModules* g_modules = nullptr;

}  // namespace

KencModules* kencModules() { return g_modules ? g_modules : &g_none; }

void kencModulesSet(KencModules* modules) { g_modules = modules; }
