#pragma once
// Divisions by a 32-bit divisor: one step of a long division, a 64-bit
// dividend whose high word is below the divisor divided to a 32-bit
// quotient and remainder; and a whole 64-bit dividend. The 386 and later
// make the step in one instruction, which a compiler makes of C++ only for
// a 64-bit processor: on a 32-bit x86 target (the DOS program among them)
// its 64-bit division would be a call to a helper, so the instruction is
// written out there, and a whole dividend by a divisor of 32 significant
// bits takes one of them and a comparison. A 64-bit processor and
// WebAssembly divide a whole dividend in one instruction.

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

// Requires a divisor with its top bit set. Returns dividend / divisor, which
// has 33 bits at most, and sets remainder to the remainder of that division.
// The high word is then below twice the divisor, and its division a
// comparison.
inline uint64_t divided_long(uint64_t dividend, uint32_t divisor, uint32_t& remainder) {
#if defined(__i386__)
    const uint32_t high = static_cast<uint32_t>(dividend >> 32);
    const bool high_bit = high >= divisor;
    remainder = high_bit ? high - divisor : high;
    const uint32_t low = divided_word(remainder, static_cast<uint32_t>(dividend), divisor);
    return static_cast<uint64_t>(high_bit ? 1u : 0u) << 32 | low;
#else
    remainder = static_cast<uint32_t>(dividend % divisor);
    return dividend / divisor;
#endif
}
