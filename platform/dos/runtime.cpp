// The few functions of the C library and of the compiler's support library
// that the compiled code may call, for a program that links neither.

#include <cstddef>
#include <cstdint>

#include "platform/dos/wide_division.h"

// The compiler must not see these loops as the very calls they implement.
#define runtime_function extern "C" __attribute__((used, optimize("no-tree-loop-distribute-patterns")))

runtime_function void* memcpy(void* target, const void* source, size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    for (size_t i = 0; i < count; ++i) to[i] = from[i];
    return target;
}

runtime_function void* memmove(void* target, const void* source, size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to < from) {
        for (size_t i = 0; i < count; ++i) to[i] = from[i];
    } else {
        for (size_t i = count; i > 0; --i) to[i - 1] = from[i - 1];
    }
    return target;
}

runtime_function void* memset(void* target, int value, size_t count) {
    auto* to = static_cast<unsigned char*>(target);
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<unsigned char>(value);
    return target;
}

#include "platform/byte_loops.h"

// The compiler's names for the division of 64-bit unsigned integers.
runtime_function uint64_t __udivmoddi4(uint64_t dividend, uint64_t divisor, uint64_t* remainder) {
    const wide_quotient result = divide_wide(dividend, divisor);
    if (remainder != nullptr) *remainder = result.remainder;
    return result.quotient;
}

runtime_function uint64_t __udivdi3(uint64_t dividend, uint64_t divisor) {
    return divide_wide(dividend, divisor).quotient;
}

runtime_function uint64_t __umoddi3(uint64_t dividend, uint64_t divisor) {
    return divide_wide(dividend, divisor).remainder;
}
