// The DOS build's division of 64-bit unsigned integers, against the host's
// own division.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "platform/dos/wide_division.h"
#include "tests/random_stream.h"

namespace {

// Checks one division, printing the operands in hex when it fails.
void check_division(uint64_t dividend, uint64_t divisor) {
    const wide_quotient result = divide_wide(dividend, divisor);
    char operands[64];
    std::snprintf(operands, sizeof operands, "%016" PRIX64 " / %016" PRIX64, dividend, divisor);
    SCOPED_TRACE(operands);
    EXPECT_EQ(result.quotient, dividend / divisor);
    EXPECT_EQ(result.remainder, dividend % divisor);
}

TEST(DosWideDivision, EdgesOfBothWays) {
    constexpr uint64_t most = UINT64_MAX;
    const uint64_t divisors[] = {1, 2, 10, 0xFFFF, 0x10000, 0x10001, 0xFFFFFFFF, 0x100000000,
                                 uint64_t{1} << 63, (uint64_t{1} << 63) + 1, most - 1, most};
    const uint64_t dividends[] = {0, 1, 9, 10, 0xFFFF, 0x10000, 0xFFFFFFFF, 0x100000000,
                                  uint64_t{1} << 63, most - 1, most, 9'999'999'999'999'999};
    for (const uint64_t divisor : divisors)
        for (const uint64_t dividend : dividends) check_division(dividend, divisor);
}

// Divisors of every width, the narrow way's and the shifting way's alike.
TEST(DosWideDivision, RandomOperandsOfEveryWidth) {
    uint64_t state = 17;
    for (int i = 0; i < 100000; ++i) {
        const uint64_t dividend = next_random(state) >> below(state, 64);
        const uint64_t divisor = (next_random(state) >> below(state, 64)) | 1;
        check_division(dividend, divisor);
    }
}

}  // namespace
