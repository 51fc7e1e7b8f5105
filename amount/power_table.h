#pragma once
// The extended constants of the decimal scaling.

#include "arithmetic/extended.h"

// power_table[0][g][d - 1] is 10^(d * 8^g) and power_table[1][g][d - 1] is
// 10^-(d * 8^g), for g = 0 to 2 and d = 1 to 7: each the extended value
// nearest to the exact power, ties to even. 10^1 to 10^8, 10^16 and 10^24
// are exact.
extern const extended power_table[2][3][7];

// 2^1024 - 2^970: the largest double plus half a unit in its last place. A
// magnitude at or above it rounds to infinity as a double.
extern const extended overflow_limit;
