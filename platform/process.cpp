// Where the program lies, and the end of the process.

#include <cstdint>
#include <unistd.h>

#include "platform/platform.h"

// The first byte of the program's image, placed by the linker.
extern "C" const char __executable_start[];

uint16_t code_base() {
    // The 64 KiB block where the system placed the program's code.
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__executable_start) >> 16);
}

void end_process(int status) {
    _exit(status);
}
