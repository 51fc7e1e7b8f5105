// The number text: a sign place, then the value to 16 significant digits in
// the fixed form or, for very large and very small values, the exponent form
// with the letter D.

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "numbers/number_text.h"

namespace {

constexpr int significant_digits = 16;

// A magnitude rounded to 16 significant digits: `count` digits without
// trailing zeros, the first not 0 unless the value is 0, worth
// digits × 10^exponent.
struct decimal_digits {
    char digits[significant_digits];
    int count;
    int exponent;
};

// A whole number in base 10^9, lowest limb first. A double is m × 2^e with m
// below 2^53: from 2^1024 down it has at most 309 digits before the point,
// and m × 5^1074, its digits when e is -1074, has at most 767; 86 limbs hold
// either.
struct whole_number {
    uint32_t limbs[86];
    int count;
};

constexpr uint32_t limb_base = 1'000'000'000;

// Requires factor × (limb_base - 1) + carry to fit 64 bits.
void multiply(whole_number& number, uint32_t factor) {
    uint64_t carry = 0;
    for (int i = 0; i < number.count; ++i) {
        const uint64_t product = uint64_t{number.limbs[i]} * factor + carry;
        number.limbs[i] = static_cast<uint32_t>(product % limb_base);
        carry = product / limb_base;
    }
    while (carry != 0) {
        assert(number.count < static_cast<int>(sizeof number.limbs / sizeof number.limbs[0]));
        number.limbs[number.count++] = static_cast<uint32_t>(carry % limb_base);
        carry /= limb_base;
    }
}

// Multiplies by base^power, in steps of base^step, each below 2^31.
void multiply_by_power(whole_number& number, uint32_t base, int power, int step) {
    uint32_t step_factor = 1;
    for (int i = 0; i < step; ++i) step_factor *= base;
    for (; power >= step; power -= step) multiply(number, step_factor);
    uint32_t rest = 1;
    for (int i = 0; i < power; ++i) rest *= base;
    multiply(number, rest);
}

// The decimal digits of the whole number, highest first, without leading
// zeros; returns their count.
int digits_of(const whole_number& number, char* digits) {
    int count = 0;
    for (int i = number.count - 1; i >= 0; --i) {
        char limb[9];
        uint32_t value = number.limbs[i];
        for (int place = 8; place >= 0; --place, value /= 10) limb[place] = static_cast<char>('0' + value % 10);
        for (const char digit : limb) {
            if (count == 0 && digit == '0') continue;
            digits[count++] = digit;
        }
    }
    return count;
}

// Requires magnitude > 0 and finite. The exact decimal value of the double,
// rounded to 16 significant digits, to nearest, ties to even; a carry
// through nines gives a new leading 1.
decimal_digits rounded_digits(double magnitude) {
    const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
    const int field = static_cast<int>(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t significand = field == 0 ? fraction : fraction | uint64_t{1} << 52;
    const int binary_exponent = (field == 0 ? 1 : field) - 1075;

    // magnitude = exact × 10^decimal_exponent.
    whole_number exact{{static_cast<uint32_t>(significand % limb_base),
                        static_cast<uint32_t>(significand / limb_base % limb_base),
                        static_cast<uint32_t>(significand / limb_base / limb_base)},
                       3};
    int decimal_exponent = 0;
    if (binary_exponent >= 0) {
        multiply_by_power(exact, 2, binary_exponent, 30);
    } else {
        // m × 2^-k = m × 5^k × 10^-k.
        multiply_by_power(exact, 5, -binary_exponent, 13);
        decimal_exponent = binary_exponent;
    }
    char all[9 * 86];
    const int total = digits_of(exact, all);

    decimal_digits result{};
    const int taken = total < significant_digits ? total : significant_digits;
    for (int i = 0; i < taken; ++i) result.digits[i] = all[i];
    for (int i = taken; i < significant_digits; ++i) result.digits[i] = '0';
    int leading_exponent = total - 1 + decimal_exponent;
    if (total > significant_digits) {
        const char next = all[significant_digits];
        bool beyond = false;
        for (int i = significant_digits + 1; i < total && !beyond; ++i) beyond = all[i] != '0';
        const bool odd = (result.digits[significant_digits - 1] - '0') % 2 == 1;
        if (next > '5' || (next == '5' && (beyond || odd))) {
            int place = significant_digits - 1;
            while (place >= 0 && result.digits[place] == '9') result.digits[place--] = '0';
            if (place >= 0) {
                ++result.digits[place];
            } else {
                result.digits[0] = '1';
                ++leading_exponent;
            }
        }
    }
    result.count = significant_digits;
    while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
    result.exponent = leading_exponent - (result.count - 1);
    return result;
}

void append(number_text& text, char byte) {
    assert(text.length < sizeof text.bytes);
    text.bytes[text.length++] = byte;
}

void append(number_text& text, const char* digits, int count) {
    for (int i = 0; i < count; ++i) append(text, digits[i]);
}

void append_zeros(number_text& text, int count) {
    for (int i = 0; i < count; ++i) append(text, '0');
}

// The digits of a whole number below 10^16.
void append_whole(number_text& text, uint64_t value) {
    char digits[16];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) append(text, digits[--count]);
}

void append_fixed_form(number_text& text, const decimal_digits& number) {
    const int whole_digits = number.count + number.exponent;
    if (number.exponent >= 0) {
        append(text, number.digits, number.count);
        append_zeros(text, number.exponent);
    } else if (whole_digits > 0) {
        append(text, number.digits, whole_digits);
        append(text, '.');
        append(text, number.digits + whole_digits, -number.exponent);
    } else {
        // No zero stands before the point.
        append(text, '.');
        append_zeros(text, -whole_digits);
        append(text, number.digits, number.count);
    }
}

void append_exponent_form(number_text& text, const decimal_digits& number) {
    append(text, number.digits[0]);
    if (number.count > 1) {
        append(text, '.');
        append(text, number.digits + 1, number.count - 1);
    }
    const int leading_exponent = number.count - 1 + number.exponent;
    append(text, 'D');
    append(text, leading_exponent < 0 ? '-' : '+');
    const int magnitude = leading_exponent < 0 ? -leading_exponent : leading_exponent;
    if (magnitude < 10) append(text, '0');
    append_whole(text, static_cast<uint64_t>(magnitude));
}

}  // namespace

number_text format_number_text(double x) {
    assert(std::isfinite(x));
    number_text text{};
    append(text, x < 0 ? '-' : ' ');
    // A whole number below 10^16 has 16 digits at most, all kept exactly, and
    // its text is its digits; the cents always take this way.
    // Minus zero stays as it is, and is the whole number 0.
    const double magnitude = x < 0 ? -x : x;
    if (magnitude < 1e16 && static_cast<double>(static_cast<uint64_t>(magnitude)) == magnitude) {
        append_whole(text, static_cast<uint64_t>(magnitude));
        return text;
    }
    const decimal_digits number = rounded_digits(magnitude);
    const int whole_digits = number.count + number.exponent;
    if (number.exponent < -significant_digits || number.exponent > significant_digits ||
        whole_digits > significant_digits)
        append_exponent_form(text, number);
    else
        append_fixed_form(text, number);
    return text;
}
