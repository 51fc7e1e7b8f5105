// Where the program lies, and the end of the process.

#include <cstdint>
#include <windows.h>

#include "platform/platform.h"

uint16_t code_base() {
    // The 64 KiB block where the system placed the program's image.
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) >> 16);
}

void end_process(int status) {
    ExitProcess(static_cast<UINT>(status));
}

void pause_for(unsigned milliseconds) {
    Sleep(milliseconds);
}

uint32_t varying_seed() {
    // Knuth's multiplicative constant spreads the process id over the bits
    // that the milliseconds since the system's start leave alike.
    return GetCurrentProcessId() * 2654435761u ^ GetTickCount();
}

void prepare_process() {
    // A failing medium is answered to the call that met it, with no window
    // asking the user what to do: the failure report tells what happened.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    constexpr DWORD handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (const DWORD which : handles) {
        const HANDLE handle = GetStdHandle(which);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
        const HANDLE null_device =
            CreateFileA("NUL", which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (null_device != INVALID_HANDLE_VALUE) SetStdHandle(which, null_device);
    }
}
