// The floor and the table index of the x87 arithmetic, which round by adding
// 2^63 instead of changing the rounding setting, against glibc's floorl and
// rintl on the same x87 values: around each edge and its neighbours.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "arithmetic/extended.h"

namespace {

// The edges where an add-and-subtract floor could slip, each with the
// neighbours one and two places either side.
std::vector<long double> values_around_the_edges() {
    const long double edges[] = {
        0.0L, 0.5L, 1.0L, 1.5L, 2.5L, 3.5L,   // ties of the rounding to nearest
        0x1p-16445L,                          // the smallest subnormal
        0x1p-64L, 0.3L, 0.7L, 99.995L,        // fractions below and above a half
        0x1p62L, 0x1p62L + 0.5L,              // the last halves below 2^63
        0x1p63L - 1, 0x1p63L - 0.5L, 0x1p63L, // every value from 2^63 up is whole
        0x1p64L, 0x1p70L,
        32767.5L, 32768.5L,                   // the table index range
    };
    std::vector<long double> values;
    for (const long double edge : edges) {
        for (const long double value : {edge, -edge}) {
            long double below = value;
            long double above = value;
            values.push_back(value);
            for (int step = 0; step < 2; ++step) {
                below = std::nextafter(below, -INFINITY);
                above = std::nextafter(above, INFINITY);
                values.push_back(below);
                values.push_back(above);
            }
        }
    }
    return values;
}

TEST(NativeFloor, SameBitsAsTheLibraryFloor) {
    set_arithmetic_settings();
    for (const long double value : values_around_the_edges()) {
        const extended_bits expected = bits_of(extended{std::floor(value)});
        EXPECT_EQ(bits_of(floor_value(extended{value})), expected) << std::hexfloat << value;
    }
}

TEST(NativeTableIndex, SameAsTheLibraryRoundingInRange) {
    set_arithmetic_settings();
    for (const long double value : values_around_the_edges()) {
        const long double whole = std::rint(value);
        if (!(whole >= -32768 && whole <= 32767)) continue;
        EXPECT_EQ(to_table_index(extended{value}), static_cast<int16_t>(whole)) << std::hexfloat << value;
    }
}

}  // namespace
