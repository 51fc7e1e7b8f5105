// Every constant of the decimal scaling against MPFR's correctly rounded value.

#include <cstdio>
#include <gtest/gtest.h>
#include <mpfr.h>

#include "amount/power_table.h"

namespace {

// A positive normal value of 64-bit precision in the extended layout.
extended_bits packed(const mpfr_t value) {
    mpz_t significand;
    mpz_init(significand);
    const mpfr_exp_t exponent = mpfr_get_z_2exp(significand, value);
    extended_bits result{};
    // Its one 64-bit word, also where a long has 32 bits.
    mpz_export(&result.significand, nullptr, -1, sizeof result.significand, 0, 0, significand);
    result.sign_exponent = static_cast<uint16_t>(exponent + 63 + 16383);
    mpz_clear(significand);
    return result;
}

// The exact value of `decimal` rounded to a 64-bit significand, to nearest,
// ties to even.
extended_bits correctly_rounded(const char* decimal) {
    mpfr_t value;
    mpfr_init2(value, 64);
    mpfr_set_str(value, decimal, 10, MPFR_RNDN);
    const extended_bits result = packed(value);
    mpfr_clear(value);
    return result;
}

TEST(PowerTable, EachEntryIsTheNearestExtendedPower) {
    for (int sign = 0; sign < 2; ++sign) {
        int step = 1;
        for (int group = 0; group < 3; ++group, step *= 8) {
            for (int digit = 1; digit <= 7; ++digit) {
                char decimal[16];
                snprintf(decimal, sizeof decimal, "1e%d", sign == 0 ? digit * step : -digit * step);
                SCOPED_TRACE(decimal);
                const extended_bits expected = correctly_rounded(decimal);
                const extended_bits entry = bits_of(power_table[sign][group][digit - 1]);
                EXPECT_EQ(entry.significand, expected.significand);
                EXPECT_EQ(entry.sign_exponent, expected.sign_exponent);
            }
        }
    }
}

TEST(PowerTable, OverflowLimitIsTheLargestDoublePlusHalfAUnit) {
    mpfr_t limit;
    mpfr_t half_unit;
    mpfr_inits2(64, limit, half_unit, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_ui_2exp(limit, 1, 1024, MPFR_RNDN);
    mpfr_set_ui_2exp(half_unit, 1, 970, MPFR_RNDN);
    EXPECT_EQ(mpfr_sub(limit, limit, half_unit, MPFR_RNDN), 0);  // exact
    const extended_bits expected = packed(limit);
    mpfr_clears(limit, half_unit, static_cast<mpfr_ptr>(nullptr));
    EXPECT_EQ(bits_of(overflow_limit).significand, expected.significand);
    EXPECT_EQ(bits_of(overflow_limit).sign_exponent, expected.sign_exponent);
}

}  // namespace
