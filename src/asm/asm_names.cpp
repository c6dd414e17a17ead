/*
 * Counts the offered dialect names; the second slot is filled and offered only when VLT_ASSEMBLY
 * is set.
 */
#include "asm/asm_names.h"

#include <cstdlib>

namespace {

const char* g_names[2] = {"Intel IA64", nullptr};

}  // namespace

int asmAvailableAssemblers(const char* const** names) {
  int count = 1;
  if (std::getenv("VLT_ASSEMBLY")) {
    g_names[1] = "MASM IA32";
    count = 2;
  }
  if (names) *names = g_names;
  return count;
}
