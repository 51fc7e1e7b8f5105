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

#include "platform/byte_loops.h"
