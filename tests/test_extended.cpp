// The extended arithmetic, on whichever backend the test program is linked
// with: exact loads, one rounding per operation and per store, floor, table
// index and comparison, and the faults that each raises.

#include <gtest/gtest.h>

#include <cstring>

#include "arithmetic/extended.h"

void PrintTo(extended_bits value, std::ostream* out) {
    *out << std::hex << "{0x" << value.significand << ", 0x" << value.sign_exponent << "}" << std::dec;
}

namespace {

// The significand and the sign with the biased exponent, as the x87 keeps them.
using bits = extended_bits;

uint64_t bits_of(double x) {
    uint64_t result;
    std::memcpy(&result, &x, sizeof result);
    return result;
}

uint32_t bits_of(float x) {
    uint32_t result;
    std::memcpy(&result, &x, sizeof result);
    return result;
}

// 2^16000, far beyond any double, built by exact products.
extended two_to_16000() {
    extended power = load(0x1p+1000);
    for (int i = 1; i < 16; ++i) power = power * 0x1p+1000;
    return power;
}

extended two_to_minus_16000() {
    extended power = load(0x1p-1000);
    for (int i = 1; i < 16; ++i) power = power * 0x1p-1000;
    return power;
}

// The largest extended value, (2 - 2^-63) × 2^16383.
extended largest_extended() { return (load(2.0) - 0x1p-63) * two_to_16000() * 0x1p+383; }

// The statement raises the fault, and it alone: the first fault is kept
// until it is taken, whatever the operations after it raise.
#define EXPECT_FAULT(statement, fault)                             \
    do {                                                           \
        EXPECT_EQ(take_arithmetic_fault(), arithmetic_fault::none); \
        statement;                                                 \
        EXPECT_EQ(take_arithmetic_fault(), fault) << #statement;   \
    } while (false)

constexpr arithmetic_fault zero_divisor = arithmetic_fault::zero_divisor;
constexpr arithmetic_fault invalid_operation = arithmetic_fault::invalid_operation;
constexpr arithmetic_fault exponent_overflow = arithmetic_fault::exponent_overflow;

TEST(Load, EveryDoubleSingleAndIntegerEntersExactly) {
    const struct {
        extended loaded;
        bits expected;
    } cases[] = {
        {load(1.0), {0x8000000000000000, 0x3FFF}},
        {load(-0.0), {0, 0x8000}},
        {load(0x1.fffffffffffffp+1023), {0xFFFFFFFFFFFFF800, 0x43FE}},
        // A subnormal double is a normal extended value.
        {load(0x1p-1074), {0x8000000000000000, 0x3BCD}},
        {load(0x1p-149f), {0x8000000000000000, 0x3F6A}},
        {load(-0x1.fffffep+127f), {0xFFFFFF0000000000, 0xC07E}},
        {load_integer(0), {0, 0}},
        {load_integer(1000000000), {0xEE6B280000000000, 0x401C}},
        // From 2^63 up every bit of the integer still fits.
        {load_integer(0x8000000000000001), {0x8000000000000001, 0x403E}},
        {load_integer(0xFFFFFFFFFFFFFFFF), {0xFFFFFFFFFFFFFFFF, 0x403E}},
    };
    for (const auto& c : cases) EXPECT_EQ(bits_of(c.loaded), c.expected);
}

TEST(Operations, RoundToSixtyFourBitsTiesToEven) {
    const extended one_and_ulp = load(1.0) + 0x1p-63;
    const struct {
        const char* name;
        extended result;
        bits expected;
    } cases[] = {
        {"1 + 2^-63 is exact", one_and_ulp, {0x8000000000000001, 0x3FFF}},
        {"1 + 2^-64: tie to the even 1", load(1.0) + 0x1p-64, {0x8000000000000000, 0x3FFF}},
        {"1 + 2^-63 + 2^-64: tie to the even 1 + 2^-62", one_and_ulp + 0x1p-64, {0x8000000000000002, 0x3FFF}},
        {"1 + 3 × 2^-65: nearest", load(1.0) + 0x3p-65, {0x8000000000000001, 0x3FFF}},
        {"1 - 2^-64 is exact", load(1.0) - 0x1p-64, {0xFFFFFFFFFFFFFFFF, 0x3FFE}},
        {"1 - (1 - 2^-64): the difference in the low word alone", load(1.0) - (load(1.0) - 0x1p-64),
         {0x8000000000000000, 0x3FBF}},
        {"1 / 3 rounds up", load(1.0) / 3, {0xAAAAAAAAAAAAAAAB, 0x3FFD}},
        {"-2 / 3 rounds away from zero", load(-2.0) / 3, {0xAAAAAAAAAAAAAAAB, 0xBFFE}},
        // In double the product is 1 exactly: the extended one keeps 2^-54.
        {"0.1 × 10", load(0x1.999999999999ap-4) * 10, {0x8000000000000200, 0x3FFF}},
        {"x - x is plus zero", load(-3.0) - load(-3.0), {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(bits_of(c.result), c.expected) << c.name;
}

TEST(Operations, ProductsAndQuotientsRoundOnceAtEveryBoundary) {
    const extended one_and_ulp = load(1.0) + 0x1p-63;
    const extended one_and_2_32 = load(1.0) + 0x1p-32;
    const struct {
        const char* name;
        extended result;
        bits expected;
    } cases[] = {
        {"(1 + 2^-32)^2 = 1 + 2^-31 + 2^-64: tie to the even 1 + 2^-31", one_and_2_32 * one_and_2_32,
         {0x8000000100000000, 0x3FFF}},
        {"1.5 (1 + 2^-63) = 1.5 + 2^-63 + 2^-64: tie to the even 1.5 + 2^-62", one_and_ulp * 1.5,
         {0xC000000000000002, 0x3FFF}},
        // 2^-95 beyond the tie: the low half of the product is not lost.
        {"(1 + 2^-32)(1 + 2^-32 + 2^-63) rounds up", one_and_2_32 * (one_and_2_32 + 0x1p-63),
         {0x8000000100000002, 0x3FFF}},
        {"(2 - 2^-63)^2 = 4 - 2^-61 + 2^-126, one binade up",
         (load(2.0) - 0x1p-63) * (load(2.0) - 0x1p-63), {0xFFFFFFFFFFFFFFFE, 0x4000}},
        // Divisors of at most 32 significant bits, 10^9 and the singles
        // among them, take the short division in 32-bit digits.
        {"1 / 10^9", load(1.0) / 1e9, {0x89705F4136B4A597, 0x3FE1}},
        {"(2 - 2^-63) / 10^9", (load(2.0) - 0x1p-63) / 1e9, {0x89705F4136B4A597, 0x3FE2}},
        {"12345678901 / 10^9", load(12345678901.0) / 1e9, {0xC587E6996B654294, 0x4002}},
        {"1 / (2 - 2^-23), the largest single significand: the sticky bits round down",
         load(1.0) / load(0x1.fffffep0f), {0x8000008000008000, 0x3FFE}},
        {"-3 / (1 + 2^-23)", load(-3.0) / load(0x1.000002p0f), {0xBFFFFE8000030000, 0xC000}},
        // 25 to 32 significant bits: the short division's widest divisors,
        // its first digit 1 or 0, and the remainder's sticky bit.
        {"1 / (2^32 - 1)", load(1.0) / load_integer(0xFFFFFFFF), {0x8000000080000001, 0x3FDF}},
        {"-5 / 4294967291", load(-5.0) / load_integer(4294967291), {0xA000000320000010, 0xBFE1}},
        {"(2 - 2^-63) / (1 + 2^-31)", (load(2.0) - 0x1p-63) / (load(1.0) + 0x1p-31), {0xFFFFFFFE00000003, 0x3FFF}},
        {"(1 + 2^-63) / (1 + 2^-31)", one_and_ulp / (load(1.0) + 0x1p-31), {0xFFFFFFFE00000006, 0x3FFE}},
        {"1 / (2 - 2^-31)", load(1.0) / (load(2.0) - 0x1p-31), {0x8000000080000001, 0x3FFE}},
        {"(2 - 2^-63) / (2 - 2^-31): the sticky bits round down", (load(2.0) - 0x1p-63) / (load(2.0) - 0x1p-31),
         {0x8000000080000000, 0x3FFF}},
        // Divisors of more than 32 significant bits take the long division.
        {"1 / (1 + 2^-40)", load(1.0) / (load(1.0) + 0x1p-40), {0xFFFFFFFFFF000000, 0x3FFE}},
        {"-3 / (1 + 2^-40)", load(-3.0) / (load(1.0) + 0x1p-40), {0xBFFFFFFFFF400000, 0xC000}},
        {"(2 - 2^-63) / (1 + 2^-63)", (load(2.0) - 0x1p-63) / one_and_ulp, {0xFFFFFFFFFFFFFFFD, 0x3FFF}},
        {"1 / (2 - 2^-63) rounds up", load(1.0) / (load(2.0) - 0x1p-63), {0x8000000000000001, 0x3FFE}},
        {"10^12 / 10^9 is exact", load(1e12) / 1e9, {0xFA00000000000000, 0x4008}},
        {"2 / 3 by the short division", load(2.0) / 3, {0xAAAAAAAAAAAAAAAB, 0x3FFE}},
        {"1 / 10 by the short division", load(1.0) / 10, {0xCCCCCCCCCCCCCCCD, 0x3FFB}},
        {"1000 / 1000 is 1", load(1000.0) / 1000, {0x8000000000000000, 0x3FFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(bits_of(c.result), c.expected) << c.name;
}

// Zero signs as rounding to nearest gives them: a sum that cancels is plus
// zero, two minus zeros add to minus zero, and products and quotients take
// the sign of their operands.
TEST(Operations, ZerosCarryTheirSigns) {
    const extended minus_zero = load(-0.0);
    const extended plus_zero = load(0.0);
    const struct {
        const char* name;
        extended result;
        bits expected;
    } cases[] = {
        {"-0 + -0", minus_zero + minus_zero, {0, 0x8000}},
        {"-0 + 0", minus_zero + plus_zero, {0, 0}},
        {"0 + -0", plus_zero + minus_zero, {0, 0}},
        {"-0 - 0", minus_zero - plus_zero, {0, 0x8000}},
        {"0 - 0", plus_zero - plus_zero, {0, 0}},
        {"-0 - -0", minus_zero - minus_zero, {0, 0}},
        {"-3 + 3", load(-3.0) + 3, {0, 0}},
        {"x + -0 is x", load(-3.0) + minus_zero, {0xC000000000000000, 0xC000}},
        {"-0 + a subnormal is the subnormal", minus_zero + two_to_minus_16000() * 0x1p-445, {1, 0}},
        {"0 × -2", plus_zero * -2.0, {0, 0x8000}},
        {"-0 × -2", minus_zero * -2.0, {0, 0}},
        {"-0 × 0", minus_zero * plus_zero, {0, 0x8000}},
        {"0 / -3", plus_zero / -3.0, {0, 0x8000}},
        {"-0 / -3", minus_zero / -3.0, {0, 0}},
        {"the smallest subnormal - itself", two_to_minus_16000() * 0x1p-445 - two_to_minus_16000() * 0x1p-445, {0, 0}},
        {"the smallest subnormal × -2^-1: tie to minus zero", two_to_minus_16000() * 0x1p-445 * -0.5, {0, 0x8000}},
    };
    for (const auto& c : cases) EXPECT_EQ(bits_of(c.result), c.expected) << c.name;
}

TEST(Operations, UnderflowIsGradual) {
    const extended tiny = two_to_minus_16000();
    const struct {
        const char* name;
        extended result;
        bits expected;
    } cases[] = {
        {"2^-16382 is the smallest normal value", tiny * 0x1p-382, {0x8000000000000000, 0x0001}},
        {"2^-16383 is subnormal", tiny * 0x1p-383, {0x4000000000000000, 0}},
        {"2^-16445 is the smallest subnormal", tiny * 0x1p-445, {1, 0}},
        {"2^-16446: tie to the even 0", tiny * 0x1p-446, {0, 0}},
        {"3 × 2^-16447 rounds up to 2^-16445", tiny * 0x3p-447, {1, 0}},
        {"minus an underflow to zero keeps its sign", tiny * -0x1p-446, {0, 0x8000}},
        // 45 bits are left at 2^-16400: the 2^-52 is below half their last.
        {"2^-16400 × (1 + 2^-52)", tiny * 0x1p-400 * 0x1.0000000000001p0, {0x0000200000000000, 0}},
        // Rounded to 64 bits first, the 2^-70 would be lost and the half
        // ulp of the subnormal grid at 2^-46 would tie to even, downward.
        {"2^-16400 (1 + 2^-24 + 2^-46 + 2^-70) rounds up once", tiny * (load(1.0) + 0x1p-46) * 0x1.000001p-400,
         {0x0000200000200001, 0}},
        {"a subnormal operand takes part exactly", (tiny * 0x1p-445) * 0x1p+100 * 0x1p+345, {0x8000000000000000, 0x017F}},
        {"the largest subnormal and the smallest make the smallest normal",
         (tiny * 0x1p-382 - tiny * 0x1p-445) + tiny * 0x1p-445, {0x8000000000000000, 0x0001}},
        {"the smallest normal less the smallest subnormal", tiny * 0x1p-382 - tiny * 0x1p-445, {0x7FFFFFFFFFFFFFFF, 0}},
        {"3 × 2^-16445 / 2: tie to the even 2 × 2^-16445", tiny * 0x3p-445 / 2, {2, 0}},
        {"2^-16445 / 2: tie to the even 0", tiny * 0x1p-445 / 2, {0, 0}},
        {"2^-16445 / (2 - 2^-63) is above the tie", tiny * 0x1p-445 / (load(2.0) - 0x1p-63), {1, 0}},
        {"2^-16400 / (1 + 2^-20), by the long division", tiny * 0x1p-400 / (load(1.0) + 0x1p-20),
         {0x00001FFFFE000020, 0}},
        {"(2 - 2^-63) × 2^-16383 rounds up to the smallest normal", (load(2.0) - 0x1p-63) * tiny * 0x1p-383,
         {0x8000000000000000, 0x0001}},
    };
    for (const auto& c : cases) EXPECT_EQ(bits_of(c.result), c.expected) << c.name;
}

TEST(Operations, LargestValueStandsJustBelowOverflow) {
    EXPECT_EQ(bits_of(largest_extended()), (bits{0xFFFFFFFFFFFFFFFF, 0x7FFE}));
    // A quarter of the last place rounds back down.
    EXPECT_EQ(bits_of(largest_extended() + two_to_16000() * 0x1p+318), (bits{0xFFFFFFFFFFFFFFFF, 0x7FFE}));
}

TEST(Operations, FaultsAreRaisedAtTheOperation) {
    EXPECT_FAULT(load(1.0) / 0.0, zero_divisor);
    EXPECT_FAULT(load(-0x1p-1074) / 0.0, zero_divisor);
    EXPECT_FAULT(load(0.0) / 0.0, invalid_operation);
    EXPECT_FAULT(two_to_16000() * 0x1p+384, exponent_overflow);
    // Half of the last place of the largest value rounds to the even 2^16384.
    EXPECT_FAULT(largest_extended() + two_to_16000() * 0x1p+319, exponent_overflow);
    EXPECT_FAULT(two_to_16000() / 0x1p-1000, exponent_overflow);
    // The first fault stands; what comes of its value raises nothing new.
    EXPECT_FAULT(store_double(floor_value(load(1.0) / 0.0 * 2)), zero_divisor);
    EXPECT_FAULT(load(2.0) * 3, arithmetic_fault::none);
}

// The failure number of each fault: the main flow reports it for the step.
TEST(Operations, FaultsHaveTheirFailures) {
    EXPECT_EQ(failure_of_fault(arithmetic_fault::none), 0);
    EXPECT_EQ(failure_of_fault(zero_divisor), 11);
    EXPECT_EQ(failure_of_fault(invalid_operation), 6);
    EXPECT_EQ(failure_of_fault(exponent_overflow), 6);
}

TEST(Store, SingleRoundsTheDecimalsAway) {
    const struct {
        double value;
        float stored;
        double floor;
    } cases[] = {
        {0x1.147ae147ae148p+5, 0x1.147ae2p+5f, 34},  // 34.56 becomes 34.560001373291015625
        {0x1.47ae147ae147bp-7, 0x1.47ae14p-7f, 0},   // 0.01 becomes 0.00999999977648258209228515625
    };
    for (const auto& c : cases) {
        const float stored = store_single(load(c.value));
        EXPECT_EQ(bits_of(stored), bits_of(c.stored)) << c.value;
        EXPECT_EQ(bits_of(store_double(floor_value(load(stored)))), bits_of(c.floor)) << c.value;
    }
}

// A value rounded to 53 or 24 bits first and to the subnormal grid second
// would land on the other side of a tie in each of these.
TEST(Store, RoundsOnceAlsoToSubnormals) {
    const struct {
        const char* name;
        extended value;
        uint64_t stored;
    } doubles[] = {
        {"2^-1075 (1 + 2^-54) is above half the smallest", load(0x1p-1074) / 2 * (load(1.0) + 0x1p-54), bits_of(0x1p-1074)},
        {"2^-1075 is a tie to the even 0", load(0x1p-1074) / 2, bits_of(0.0)},
        {"3 × 2^-1075 is a tie to the even 2^-1073", load(0x3p-1074) / 2, bits_of(0x1p-1073)},
        {"2^-1070 (1 + 2^-5 + 2^-60): five bits left", load(0x1p-1070) * (load(0x1.08p0) + 0x1p-60),
         bits_of(0x1.1p-1070)},
        {"minus 2^-1076 keeps its sign", load(-0x1p-1074) / 4, bits_of(-0.0)},
        {"1 + 2^-53 + 2^-63 in the normal range", load(1.0) + 0x1p-53 + 0x1p-63, bits_of(0x1.0000000000001p0)},
        {"1 + 2^-53 is a tie to the even 1", load(1.0) + 0x1p-53, bits_of(1.0)},
        // Held whole by the format's significand, yet below its smallest
        // normal value: a subnormal, not a normal one packed as it is.
        {"1.5 × 2^-1023 is exactly subnormal", load(0x1.8p-1022) / 2, 0x000C000000000000},
        {"the smallest normal double is stored as it is", load(0x1p-1022), bits_of(0x1p-1022)},
    };
    for (const auto& c : doubles) EXPECT_EQ(bits_of(store_double(c.value)), c.stored) << c.name;

    const struct {
        const char* name;
        extended value;
        uint32_t stored;
    } singles[] = {
        {"2^-150 (1 + 2^-40) is above half the smallest", load(0x1p-150) * (load(1.0) + 0x1p-40), bits_of(0x1p-149f)},
        {"2^-150 is a tie to the even 0", load(0x1p-150), bits_of(0.0f)},
        {"2^-145 (1 + 2^-5 + 2^-40): five bits left", load(0x1p-145) * (load(0x1.08p0) + 0x1p-40),
         bits_of(0x1.1p-145f)},
        {"1 + 2^-24 + 2^-60 in the normal range", load(1.0) + 0x1p-24 + 0x1p-60, bits_of(0x1.000002p0f)},
        {"2^-127 is exactly subnormal", load(0x1p-127), 0x00400000},
        {"the smallest normal single is stored as it is", load(0x1p-126), bits_of(0x1p-126f)},
    };
    for (const auto& c : singles) EXPECT_EQ(bits_of(store_single(c.value)), c.stored) << c.name;
}

TEST(Store, TheLargestValuesOfTheFormatsFit) {
    // 2^1024 - 2^970 - 2^960: just below the double overflow threshold.
    const extended below_double = load(0x1.fffffffffffffp+1023) + 0x1p+970 - 0x1p+960;
    EXPECT_EQ(bits_of(store_double(below_double)), bits_of(0x1.fffffffffffffp+1023));
    // 2^128 - 2^103 - 2^64: just below the single overflow threshold.
    const extended below_single = load(0x1.fffffep+127) + 0x1p+103 - 0x1p+64;
    EXPECT_EQ(bits_of(store_single(below_single)), bits_of(0x1.fffffep+127f));
}

TEST(Store, OverflowOfTheRoundedMagnitude) {
    // 2^1024 - 2^970: the largest double plus half a unit in its last place.
    EXPECT_FAULT(store_double(load(0x1.fffffffffffffp+1023) + 0x1p+970), exponent_overflow);
    EXPECT_FAULT(store_double(load(-0x1p+1023) * 2), exponent_overflow);
    // 2^128 - 2^103: the largest single plus half a unit in its last place.
    EXPECT_FAULT(store_single(load(0x1.fffffep+127) + 0x1p+103), exponent_overflow);
    EXPECT_FAULT(store_single(load(-1e300)), exponent_overflow);
}

TEST(FloorValue, LargestWholeNumberNotAbove) {
    const extended above_two_to_62 = load_integer(uint64_t{1} << 62) + 0.5;
    const struct {
        const char* name;
        extended x;
        bits expected;
    } cases[] = {
        {"2.5", load(2.5), bits_of(load(2.0))},
        {"-2.5", load(-2.5), bits_of(load(-3.0))},
        {"-0.5", load(-0.5), bits_of(load(-1.0))},
        {"3", load(3.0), bits_of(load(3.0))},
        {"0", load(0.0), bits_of(load(0.0))},
        {"-0 stays -0", load(-0.0), bits_of(load(-0.0))},
        {"0.3 gives plus zero", load(0.3), bits_of(load(0.0))},
        {"the smallest negative double", load(-0x1p-1074), bits_of(load(-1.0))},
        {"1 - 2^-64", load(1.0) - 0x1p-64, bits_of(load(0.0))},
        {"2^62 + 0.5", above_two_to_62, bits_of(load_integer(uint64_t{1} << 62))},
        {"-(2^62 + 0.5)", load(0.0) - above_two_to_62, bits_of(load(0.0) - load_integer((uint64_t{1} << 62) + 1))},
        {"2^70 is whole", load(0x1p+70), bits_of(load(0x1p+70))},
        {"-1.5 carries into the next power of two", load(-1.5), bits_of(load(-2.0))},
        {"-(2^63 - 1/2) carries to -2^63", load(0.0) - (load_integer(uint64_t{1} << 63) - 0.5),
         bits_of(load(-0x1p+63))},
        {"2^63 - 1/2", load_integer(uint64_t{1} << 63) - 0.5, bits_of(load_integer((uint64_t{1} << 63) - 1))},
        {"a subnormal extended", two_to_minus_16000() * 0x1p-445, bits_of(load(0.0))},
        {"a negative subnormal extended", two_to_minus_16000() * -0x1p-445, bits_of(load(-1.0))},
        {"-1", load(-1.0), bits_of(load(-1.0))},
        {"-(1 + 2^-63)", load(-1.0) - 0x1p-63, bits_of(load(-2.0))},
        // Whole parts in the high word alone, up to 2^31, and just beyond.
        {"2^31 - 2^-32", load(0x1p+31) - 0x1p-32, bits_of(load(0x1p+31) - 1.0)},
        {"-(2^31 - 2^-32) carries to -2^31", load(0.0) - (load(0x1p+31) - 0x1p-32), bits_of(load(-0x1p+31))},
        {"-(2^30 + 2^-33): the fraction in the low word alone", load(0.0) - (load(0x1p+30) + 0x1p-33),
         bits_of(load(-0x1p+30) - 1.0)},
        {"2^31 + 0.5", load(0x1p+31) + 0.5, bits_of(load(0x1p+31))},
        {"-(2^32 - 0.5) carries to -2^32", load(0.0) - (load(0x1p+32) - 0.5), bits_of(load(-0x1p+32))},
        {"999.99", load(999.99), bits_of(load(999.0))},
    };
    for (const auto& c : cases) EXPECT_EQ(bits_of(floor_value(c.x)), c.expected) << c.name;
}

TEST(ToTableIndex, NearestTiesToEvenRangeCheckedAfterRounding) {
    const struct {
        double x;
        int16_t index;
    } cases[] = {
        {2.5, 2},     {3.5, 4},          {-2.5, -2},       {0.5, 0}, {-0.0, 0},
        {32767, 32767}, {-32768, -32768},
        {0x1.fffd99999999ap+14, 32767},    // 32767.4
        {-0x1.0001000000000p+15, -32768},  // -32768.5 rounds to the even -32768
        {-0x1.fffep+14, -32768},          // -32767.5 rounds to the even -32768
        {0x1.fffap+14, 32766},            // 32766.5 rounds to the even 32766
        {1.5, 2},     {-0.5, 0},          {0x1p-1074, 0},   {-0x1.fffffffffffffp-2, 0},
        {0x1.0000000000001p-1, 1},        // just above one half
    };
    for (const auto& c : cases) EXPECT_EQ(to_table_index(load(c.x)), c.index) << c.x;
    // Just below 32767.5, closer than any double comes.
    EXPECT_EQ(to_table_index(load(32767.5) - 0x1p-49), 32767);
    // Beyond a tie by bits of the low word alone.
    EXPECT_EQ(to_table_index(load(2.5) + 0x1p-61), 3);
    EXPECT_EQ(to_table_index(load(-0.5) - 0x1p-63), -1);
}

TEST(ToTableIndex, OutsideTheRangeIsAnInvalidOperation) {
    EXPECT_FAULT(to_table_index(load(32768.0)), invalid_operation);
    EXPECT_FAULT(to_table_index(load(32767.5)), invalid_operation);                 // rounds to 32768
    EXPECT_FAULT(to_table_index(load(-0x1.0001333333333p+15)), invalid_operation);  // -32768.6
    EXPECT_FAULT(to_table_index(load(1e300)), invalid_operation);
    EXPECT_FAULT(to_table_index(load(-32768.5) - 0x1p-40), invalid_operation);      // just beyond the tie
    EXPECT_FAULT(to_table_index(load(-65536.0)), invalid_operation);
}

TEST(CompareValues, ExactOrderOfTheExtendedValues) {
    const struct {
        const char* name;
        extended a;
        extended b;
        ordering order;
    } cases[] = {
        {"minus zero and plus zero", load(-0.0), load(0.0), equal},
        {"a single 20 and a double 20", load(20.0f), load(20.0), equal},
        {"1 below 1 + 2^-63", load(1.0), load(1.0) + 0x1p-63, less},
        {"the smallest double above 0", load(0x1p-1074), load(0.0), greater},
        {"a subnormal extended above 0", two_to_minus_16000() * 0x1p-445, load(-0.0), greater},
        {"-1 below the smallest negative", load(-1.0), load(-0x1p-1074), less},
        {"the single nearest 0.01 below the double", load(0x1.47ae14p-7f), load(0x1.47ae147ae147bp-7), less},
    };
    for (const auto& c : cases) EXPECT_EQ(compare_values(c.a, c.b), c.order) << c.name;
}

}  // namespace
