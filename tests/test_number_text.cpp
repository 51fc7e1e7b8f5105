// The number text of a double: sign place, 16 significant digits, the fixed
// and the exponent form.

#include <gtest/gtest.h>

#include "numbers/number_text.h"

namespace {

TEST(NumberText, WorkedValues) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0, " 0"},
        {-0.0, " 0"},
        {7, " 7"},
        {56, " 56"},
        {100, " 100"},
        {-5, "-5"},
        {0.5, " .5"},
        {0x1.999999999999ap-5, " .05"},
        {12.5, " 12.5"},
        {0x1.c6bf526340000p+49, " 1000000000000000"},      // 10^15: sixteen digits before the point
        {0x1.1c37937e08000p+53, " 1D+16"},                  // 10^16: seventeen
        {0x1.14b37f4b51f71p-56, " 1.5D-17"},
        {0x1.cd2b297d889bcp-54, " .0000000000000001"},      // 10^-16: its last digit 16 places after
        {0x1.249ad2594c37dp+332, " 1D+100"},
        {0x1.5555555555555p-1, " .6666666666666666"},       // the double nearest 2/3
        {0x1.b4e81b4e81b4fp-9, " 3.333333333333334D-03"},   // nearest 0.01/3: beyond the 16th digit more than a half
        {0x1.948b0f90591e1p-7, " 1.234567890123456D-02"},   // nearest 0.01234567890123456
        {0x1.5ee2a2eb5a5c4p+53, " 1.234567890123457D+16"},  // 12345678901234568
    };
    for (const auto& c : cases) EXPECT_EQ(format_number_text(c.x), c.text) << std::hexfloat << c.x;
}

TEST(NumberText, RoundingAndTheEdgesOfTheForms) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        // 0.1 is 0.1000000000000000055...: sixteen digits drop the tail.
        {0x1.999999999999ap-4, " .1"},
        // 2^53 + 2 = 9007199254740994 has sixteen digits and keeps them.
        {0x1.0000000000001p+53, " 9007199254740994"},
        // 2^54 + 4 = 18014398509481988 has seventeen: rounded up, exponent form.
        {0x1.0000000000001p+54, " 1.801439850948199D+16"},
        // The largest double below 10^16 keeps all sixteen digits, fixed.
        {0x1.1c37937e07fffp+53, " 9999999999999998"},
        // 0.3 is 0.29999999999999998889...: the carry runs through the nines.
        {0x1.3333333333333p-2, " .3"},
        {0x1.f9add3746f659p-4, " .1234567890123456"},  // the last digit 16 places after the point
        {0x1.203af9ee75616p-50, " .000000000000001"},
        {0x1.59e05f1e2674dp-53, " 1.5D-16"},           // 17 places after the point
        {-0x1.0000000000000p-1074, "-4.940656458412465D-324"},
        {0x1.fffffffffffffp+1023, " 1.797693134862316D+308"},
        {-1234.5, "-1234.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_number_text(c.x), c.text) << std::hexfloat << c.x;
}

}  // namespace
