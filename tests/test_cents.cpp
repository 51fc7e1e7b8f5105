// The cents step: the fraction scaled to hundredths and rounded, halves
// upward, at extended precision, so that an amount stored just below a half
// hundredth keeps that difference.

#include <gtest/gtest.h>

#include <cmath>

#include "arithmetic/extended.h"
#include "tests/words_of.h"

namespace {


TEST(Cents, KeepTheExtendedDifference) {
    const struct {
        double amount;
        const char* decimal;
        const char* text;
    } cases[] = {
        // The nearest doubles lie just below these halves of a hundredth.
        {0x1.eb851eb851eb8p-7, "0.015", "  $  CON 1/100"},
        {0x1.70a3d70a3d70ap-5, "0.045", "  $  CON 4/100"},
        {0x1.3333333333333p-4, "0.075", "  $  CON 7/100"},
        {0x1.fd70a3d70a3d7p-1, "0.995", "  $  CON 99/100"},
        // These give the same either way.
        {0x1p-3, "0.125", "  $  CON 13/100"},
        {0x1.47ae147ae147bp-8, "0.005", "  $  CON 1/100"},
        {0x1.0624dd2f1a9fcp-8, "0.004", "  $  CON 0/100"},
        {0x1.ff7ced916872bp-1, "0.999", "  $  CON 100/100"},
    };
    for (const auto& c : cases) EXPECT_EQ(words_of(c.amount), c.text) << c.decimal;
}

// Why the cents need the extended arithmetic: rounded to double after every
// operation, the amount 0.015 would get 2 cents.
TEST(Cents, PlainDoubleWouldGiveTwoFor0_015) {
    const double group_value = 0x1.eb851eb851eb8p-7;
    const double fraction = group_value - std::floor(group_value);
    const double hundredths = fraction * 100;
    const double shifted = hundredths + 0.5;
    EXPECT_EQ(std::floor(shifted), 2.0);

    // The extended value is 2 - 2^-54, whose floor is 1.
    const extended exact_shifted = (load(group_value) - floor_value(load(group_value))) * 100 + 0.5;
    EXPECT_EQ(compare_values(exact_shifted, load(2.0) - 0x1p-54), equal);
    EXPECT_EQ(store_double(floor_value(exact_shifted)), 1.0);
}

// Every whole number of cents from 1 to 99, for amounts below one, in the
// last group and behind the scales: the double nearest n / 100.
TEST(Cents, EveryHundredthOfTheDecimalText) {
    for (int cents = 1; cents < 100; ++cents) {
        const std::string digits = std::to_string(cents);
        const std::string hundredths = cents < 10 ? "0" + digits : digits;
        for (const char* whole : {"0", "7", "1234", "2000000", "999999999999"}) {
            const std::string decimal = std::string(whole) + "." + hundredths;
            const std::string text = words_of(std::strtod(decimal.c_str(), nullptr));
            EXPECT_EQ(text.substr(text.rfind("CON")), "CON " + digits + "/100") << decimal;
        }
    }
}

}  // namespace
