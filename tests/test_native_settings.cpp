// The start of the process establishes the x87 settings, whatever it found.

#include <gtest/gtest.h>

#include <fpu_control.h>

#include "numbers/extended.h"

namespace {

TEST(NativeSettings, SixtyFourBitsToNearestWhateverWasSetBefore) {
    // 53-bit precision, rounding toward zero.
    fpu_control_t lowered = (_FPU_DEFAULT & ~_FPU_EXTENDED & ~_FPU_RC_NEAREST) | _FPU_DOUBLE | _FPU_RC_ZERO;
    _FPU_SETCW(lowered);
    set_arithmetic_settings();
    const extended one_and_ulp = load(1.0) + 0x1p-63;
    const extended third = load(1.0) / 3;
    EXPECT_EQ(bits_of(one_and_ulp).significand, 0x8000000000000001u);
    EXPECT_EQ(bits_of(third).significand, 0xAAAAAAAAAAAAAAABu);  // rounded up: to nearest
    // From 2^63 up the integer load adds 2^64, which 53 bits would round.
    EXPECT_EQ(bits_of(load_integer(0xFFFFFFFFFFFFFFFF)).significand, 0xFFFFFFFFFFFFFFFFu);
}

}  // namespace
