// Division of 64-bit unsigned integers. Nothing here divides a 64-bit value
// by the language's own operators: the compiler would call the very helper
// that this division stands behind.

#include "platform/dos/wide_division.h"

namespace {

// A divisor below 2^16 goes through the dividend 16 bits at a time, as in
// long division by hand: each partial dividend, the remainder so far
// followed by the next 16 bits, stays below 2^32.
wide_quotient divide_by_narrow(uint64_t dividend, uint32_t divisor) {
    uint64_t quotient = 0;
    uint32_t remainder = 0;
    for (int shift = 48; shift >= 0; shift -= 16) {
        const uint32_t partial = remainder << 16 | static_cast<uint32_t>(dividend >> shift & 0xFFFF);
        quotient = quotient << 16 | partial / divisor;
        remainder = partial % divisor;
    }
    return {quotient, remainder};
}

// Any other divisor: one quotient bit at a time, from the highest.
wide_quotient divide_by_shifting(uint64_t dividend, uint64_t divisor) {
    uint64_t quotient = 0;
    uint64_t remainder = 0;
    for (int bit = 63; bit >= 0; --bit) {
        // The remainder is below the divisor, so the bit shifted out of it
        // is 0 unless the divisor has its top bit set; then the remainder
        // with that bit is at least the divisor.
        const bool carried = (remainder >> 63) != 0;
        remainder = remainder << 1 | (dividend >> bit & 1);
        if (carried || remainder >= divisor) {
            remainder -= divisor;
            quotient |= uint64_t{1} << bit;
        }
    }
    return {quotient, remainder};
}

}  // namespace

wide_quotient divide_wide(uint64_t dividend, uint64_t divisor) {
    if (divisor <= 0xFFFF) return divide_by_narrow(dividend, static_cast<uint32_t>(divisor));
    return divide_by_shifting(dividend, divisor);
}
