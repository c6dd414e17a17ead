// The assembler dialect names offered to users.
//
// The analyzer knows "MASM IA32" and "Intel IA64"; only "Intel IA64" is
// offered unless the environment variable VLT_ASSEMBLY is set (any value).
#pragma once

// Hands out the process-wide table of names (not to be freed) and returns
// how many of its first slots are offered. Each call reads VLT_ASSEMBLY.
int asmAvailableAssemblers(const char* const** names);
