#pragma once
// Division of 64-bit unsigned integers in 32-bit operations, for a
// processor whose widest division takes a 32-bit dividend in the code that
// the compiler makes of ordinary C++.

#include <cstdint>

struct wide_quotient {
    uint64_t quotient;
    uint64_t remainder;
};

// Returns dividend / divisor and dividend % divisor; requires divisor != 0.
wide_quotient divide_wide(uint64_t dividend, uint64_t divisor);
