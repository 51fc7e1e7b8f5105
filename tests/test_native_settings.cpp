// The start of the process establishes the x87 settings, whatever it found.

#include <cstdint>
#include <gtest/gtest.h>

#include "arithmetic/extended.h"

namespace {

TEST(NativeSettings, SixtyFourBitsToNearestWhateverWasSetBefore) {
    // The x87 control word for 53-bit precision (precision bits 8 and 9:
    // 10), rounding toward zero (rounding bits 10 and 11: 11), faults masked.
    const uint16_t lowered = 0x0E3F;
    __asm__ volatile("fldcw %0" : : "m"(lowered));
    set_arithmetic_settings();
    const extended one_and_ulp = load(1.0) + 0x1p-63;
    const extended third = load(1.0) / 3;
    EXPECT_EQ(bits_of(one_and_ulp).significand, 0x8000000000000001u);
    EXPECT_EQ(bits_of(third).significand, 0xAAAAAAAAAAAAAAABu);  // rounded up: to nearest
    // From 2^63 up the integer load adds 2^64, which 53 bits would round.
    EXPECT_EQ(bits_of(load_integer(0xFFFFFFFFFFFFFFFF)).significand, 0xFFFFFFFFFFFFFFFFu);
}

}  // namespace
