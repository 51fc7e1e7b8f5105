#pragma once
// memcmp and strlen of the C library as plain loops, for the programs that
// link no C library: the DOS programs (platform/dos/runtime.cpp) and the
// WebAssembly module (wasm/runtime.cpp). The file that includes this one
// defines them: its runtime_function says how each is declared there.

#include <cstddef>

runtime_function int memcmp(const void* left, const void* right, size_t count) {
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    for (size_t i = 0; i < count; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

runtime_function size_t strlen(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}
