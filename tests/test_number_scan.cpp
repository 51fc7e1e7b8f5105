// The number of a field text: the decimal and the radix forms, the type
// marks, the scan window, and the record between the scan and the value.

#include <bit>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "amount/amount_field.h"
#include "amount/number_scan.h"

namespace {

struct scan_case {
    std::string field_text;
    double amount;          // used when failure is 0
    failure_code failure;
};

scan_case gives(std::string field_text, double amount) { return {std::move(field_text), amount, 0}; }
scan_case fails(std::string field_text, failure_code failure) { return {std::move(field_text), 0, failure}; }

// `head`, then `count` times `byte`, then `tail`.
std::string with_run(const char* head, size_t count, char byte, const char* tail = "") {
    std::string text(head);
    text.append(count, byte);
    text += tail;
    return text;
}

std::string shown(const std::string& text) {
    return text.size() > 60 ? text.substr(0, 30) + "... (" + std::to_string(text.size()) + " bytes)" : text;
}

std::string hex_bits(double value) {
    char text[24];
    snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(std::bit_cast<uint64_t>(value)));
    return text;
}

void expect_scans(const std::vector<scan_case>& cases) {
    for (const scan_case& expected : cases) {
        SCOPED_TRACE(shown(expected.field_text));
        const number_result scanned = scan_number(expected.field_text);
        const failure_code failure = scanned.failure;
        const double value = scanned.value;
        EXPECT_EQ(failure, expected.failure);
        if (failure == 0 && expected.failure == 0) {
            EXPECT_EQ(hex_bits(value), hex_bits(expected.amount));
        }
    }
}

TEST(DecimalNumber, WhatBelongsToIt) {
    expect_scans({
        gives("1234.56", 0x1.34a3d70a3d70ap+10),
        gives("\t\n1234.56", 0x1.34a3d70a3d70ap+10),
        gives("1\t2\n3\t.\n4", 0x1.ed9999999999ap+6),  // skipped wherever they stand
        gives("$123", 0),
        gives("12abc", 12),
        gives("1.2.3", 0x1.3333333333333p+0),  // a second point ends the number
        gives(".5", 0.5),
        gives("5.", 5),
        gives(".", 0),
        gives("-", 0),
        gives("-0", 0),   // plus zero: no digit is significant
        gives("-0.0E5", 0),
        gives("-\t5", -5),
        gives("+5", 5),
        gives("+-5", 0),  // one sign only
        gives("1-2", 1),
        gives("007", 7),
        gives(".05", 0x1.999999999999ap-5),
        gives("\n\n\xe9" "1", 0),
        gives(std::string(300, '\n') + "7", 7),  // the skip at the start is not part of the window
    });
}

TEST(DecimalNumber, Exponents) {
    expect_scans({
        gives("1e3", 1000),
        gives("1D3", 1000),
        gives("1E", 1),  // the letter belongs to the number without digits
        gives("1E+", 1),
        gives("25E-1", 2.5),
        gives("1\tE\t-\t2", 0x1.47ae147ae147bp-7),
        gives("E5", 0),
        gives("5.E2", 500),
        gives("1E-400", 0),
        gives("-1E-400", -0.0),  // the magnitude rounds to zero, then takes the sign
        gives("4.9E-324", 0x0.0000000000001p-1022),
        gives("2.5E-324", 0x0.0000000000001p-1022),
        gives("2.4E-324", 0),  // below half the smallest subnormal
        gives("2.2250738585072014E-308", 0x1p-1022),
        gives("1.7976931348623157E308", 0x1.fffffffffffffp+1023),
        // Below overflow_limit, 1.797693134862315807937...E308, still the largest double.
        gives("1.79769313486231580E308", 0x1.fffffffffffffp+1023),
        fails("1.79769313486231581E308", 6),
        fails("1.8E308", 6),
        fails("-1E400", 6),
        fails(with_run("1E", 250, '9'), 6),  // the written exponent saturates
        gives(with_run("1E-", 250, '9'), 0),
        gives(with_run("0.", 300, '0', "1E305"), 0),  // the digit lies beyond the window
    });
}

// Worked values: the dropped digits, and the roundings of the scaling.
TEST(DecimalNumber, DigitsAfterThe18thAreDroppedAndTheScalingRounds) {
    expect_scans({
        // The 18 digits stand for 9007199254740993, halfway: to the even double.
        gives("9007199254740993.00001", 0x1p+53),
        gives("9007199254740993", 0x1p+53),
        gives("9007199254740995", 0x1.0000000000002p+53),
        // One unit in the last place below the double nearest to the text.
        gives("839820318957463E-8", 0x1.004af6610fed0p+23),
        // 18 digits and two zeros: the product by 100 no longer fits in 64
        // bits, and its rounding lands halfway between two doubles; the
        // second rounding goes to the even one, above the nearest,
        // 0x1.000000000002fp+66.
        gives("73786976294838984700", 0x1.000000000003p+66),
        // Only 255 bytes are scanned: 1 and 254 zeros.
        gives(with_run("1", 299, '0'), 0x1.b4781ead1989ep+843),
    });
}

TEST(TypeMark, DecimalSizes) {
    expect_scans({
        gives("100%", 100),
        gives("100\t%", 100),  // after the skipped tab
        gives("32767%", 32767),
        fails("32768%", 13),
        gives("-32768%", -32768),
        fails("-32769%", 13),
        gives("0000000000000000000000000032767%", 32767),
        fails("1.5%", 13),
        fails("1.5&", 13),
        fails("1E2%", 13),
        fails("1.%", 13),
        gives("1.5#", 1.5),
        gives("1.5!", 1.5),
        gives("2147483647&", 2147483647),
        fails("2147483648&", 13),
        gives("-2147483648&", -2147483648.0),
        fails("-2147483649&", 13),
        fails("99999999999999999999999999&", 13),
        fails("%", 13),
        fails("-&", 13),
        gives("#", 0),
        gives("12%x", 12),  // what follows the mark is not read
        // The type mark is checked first.
        fails("1E400%", 13),
        fails("1E400#", 6),
        // A mark beyond the window is not seen.
        gives(with_run("1", 254, '0', "%"), 0x1.b4781ead1989ep+843),
        fails(with_run("1", 253, '0', "%"), 13),
    });
}

TEST(RadixNumber, BasesSignsAndReadings) {
    expect_scans({
        gives("&HFF", 255),
        gives("&hff", 255),
        gives("&hFg", 15),
        gives("\t&H10", 16),
        gives("&HFFFF", -1),  // read as a 16-bit integer
        gives("&H8000", -32768),
        gives("&HFFFF&", 65535),  // read as a 32-bit integer
        gives("&H10000", 65536),
        gives("&HFFFFFFFF", -1),
        gives("&H80000000", -2147483648.0),
        gives("&O17", 15),
        gives("&o17", 15),
        gives("&17", 15),
        gives("&8", 0),
        gives("&O78", 7),
        gives("&H-1", -1),
        gives("&-7", -7),
        gives("&H+1F", 31),
        gives("&H", 0),
        gives("&", 0),
        gives("&H\t1", 0),  // nothing is skipped in a radix number
        gives(with_run("&H", 254, '0', "1"), 1),
        gives(with_run("&H", 255, '0', "1"), 0),  // the window begins after the H
    });
}

TEST(RadixNumber, Sizes) {
    expect_scans({
        gives("&HFFFF%", -1),
        gives("&H7FFF%", 32767),
        fails("&H10000%", 13),
        gives("&H-8000%", -32768),
        fails("&H-8001%", 13),
        fails("&H-FFFF%", 13),
        gives("&H7FFFFFFF&", 2147483647),
        fails("&H80000000&", 13),
        gives("&H-80000000&", -2147483648.0),
        fails("&H-80000001&", 13),
        gives("&HFFFF!", -1),
        fails("&H%", 13),
        fails("&&", 13),
        fails("&%", 13),
    });
}

// Digits that reach 2^32: the number ends with the digit that got there, V
// keeps the low 32 bits, and the number has no size.
TEST(RadixNumber, DigitsReaching2To32KeepTheLow32Bits) {
    expect_scans({
        gives("&H100000000", 0),
        gives("&H123456789", 0x23456789),
        gives("&HFFFFFFFFF", -1),
        gives("&O77777777777", -1),
        gives("&O40000000000", 0),
        gives("&H-100000001", -1),
        fails("&H100000000%", 13),
        fails("&H100000000&", 13),
        gives("&H1000000000%", 0),  // the tenth digit follows the number: no mark
    });
}

struct record_case {
    const char* field_text;
    uint64_t digits;
    int exponent;
};

TEST(ScannedNumber, DigitsAndExponent) {
    const record_case cases[] = {
        {"1234.56", 123456000000000000, -14},
        {"9007199254740993.00001", 900719925474099300, -2},
        {"123456789012345678999", 123456789012345678, 3},
        {".05", 500000000000000000, -19},
        {"-0.000", 0, 0},
        {"1E-400", 100000000000000000, -346},
        {"1E400", 100000000000000000, 314},
        {"5E-32767", 500000000000000000, -346},
    };
    for (const record_case& expected : cases) {
        SCOPED_TRACE(expected.field_text);
        const scanned_number number = scan_field_text(expected.field_text);
        EXPECT_EQ(number.form, number_form::decimal);
        EXPECT_EQ(number.digits, expected.digits);
        EXPECT_EQ(number.exponent, expected.exponent);
    }
}

}  // namespace
