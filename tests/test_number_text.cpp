// The number text of a double: sign place, 16 significant digits, the fixed
// and the exponent form.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <random>
#include <string>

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
    for (const auto& c : cases) EXPECT_EQ(text_of(format_number_text(c.x)), c.text) << std::hexfloat << c.x;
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
    for (const auto& c : cases) EXPECT_EQ(text_of(format_number_text(c.x)), c.text) << std::hexfloat << c.x;
}

// The significant digits of a number text without trailing zeros, and the
// decimal exponent of the first of them.
struct significant {
    std::string digits;
    int exponent;
    bool operator==(const significant&) const = default;
};

significant of_number_text(std::string text) {
    int exponent = 0;
    const size_t letter = text.find('D');
    if (letter != std::string::npos) {
        exponent = std::stoi(text.substr(letter + 1));
        text.resize(letter);
    }
    const size_t point = text.find('.');
    const std::string whole = text.substr(1, point == std::string::npos ? std::string::npos : point - 1);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    std::string digits = whole + fraction;
    const size_t first = digits.find_first_not_of('0');
    // In the exponent form the first digit stands before the point; in the
    // fixed form the point stands after the whole digits.
    const int first_place =
        letter == std::string::npos ? static_cast<int>(whole.size()) - 1 - static_cast<int>(first) : exponent;
    digits = digits.substr(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, first_place};
}

// The library's exact conversion, rounded to nearest, ties to even.
significant of_library(double magnitude) {
    char text[40];
    snprintf(text, sizeof text, "%.15e", magnitude);
    // d.ddddddddddddddde±x: the first digit, a point, 15 more, the exponent.
    text[1] = text[0];
    std::string digits(text + 1, 16);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, std::atoi(text + 18)};
}

// Doubles from every binade, the subnormal ones included, and halfway cases
// of the 17th digit, against the correctly rounded conversion of the C library.
TEST(NumberText, SixteenDigitsAsTheLibraryRoundsThem) {
    std::mt19937_64 random(16);
    int wrong = 0;
    for (int i = 0; i < 200000 && wrong < 10; ++i) {
        const double x = std::bit_cast<double>(random() & 0x7FEFFFFFFFFFFFFF);
        if (x == 0) continue;
        const significant ours = of_number_text(std::string(text_of(format_number_text(x))));
        const significant expected = of_library(x);
        if (ours == expected) continue;
        ++wrong;
        ADD_FAILURE() << std::hexfloat << x << ": " << text_of(format_number_text(x)) << ", library "
                      << expected.digits << "e" << expected.exponent;
    }
    // Exactly halfway between two 16-digit texts: to the even one.
    EXPECT_EQ(text_of(format_number_text(1234567890123456.5)), " 1234567890123456");
    EXPECT_EQ(text_of(format_number_text(1234567890123457.5)), " 1234567890123458");
}

}  // namespace
