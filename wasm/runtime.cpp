// The few functions of the C library that the compiled code calls, for a
// module that links none. Copies and fills are the engine's bulk-memory
// instructions (memory.copy, memory.fill), which the compiler emits for
// these builtins under -mbulk-memory.

#include <cstddef>

#define runtime_function extern "C" __attribute__((used))

runtime_function void* memcpy(void* target, const void* source, size_t count) {
    return __builtin_memcpy(target, source, count);
}

runtime_function void* memmove(void* target, const void* source, size_t count) {
    return __builtin_memmove(target, source, count);
}

runtime_function void* memset(void* target, int value, size_t count) {
    return __builtin_memset(target, value, count);
}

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
