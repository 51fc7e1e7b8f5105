#pragma once
// One step of a long division by a 32-bit divisor: a 64-bit dividend whose
// high word is below the divisor, divided to a 32-bit quotient and
// remainder. The 386 and later divide so in one instruction, which a
// compiler makes of C++ only for a 64-bit processor: on a 32-bit x86 target
// (the DOS program among them) its 64-bit division would be a call to a
// helper, so the instruction is written out there.

#include <cstdint>

// Requires divisor != 0 and remainder < divisor. Returns
// (remainder × 2^32 + word) / divisor and leaves the remainder of that
// division in remainder.
inline uint32_t divided_word(uint32_t& remainder, uint32_t word, uint32_t divisor) {
#if defined(__i386__)
    uint32_t quotient;
    __asm__("divl %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : "a"(word), "d"(remainder), [divisor] "rm"(divisor)
            : "cc");
    return quotient;
#else
    const uint64_t dividend = static_cast<uint64_t>(remainder) << 32 | word;
    remainder = static_cast<uint32_t>(dividend % divisor);
    return static_cast<uint32_t>(dividend / divisor);
#endif
}
