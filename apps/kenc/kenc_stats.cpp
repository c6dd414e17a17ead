#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"
void kencStats(char**) { kencCommandError("stats"); }
