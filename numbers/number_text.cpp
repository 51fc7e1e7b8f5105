// The number text: a sign place, then the value to 16 significant digits in
// the fixed form or, for very large and very small values, the exponent form
// with the letter D.

#include <cassert>
#include <charconv>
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

// Requires magnitude >= 0. The rounding is the library's correctly rounded
// one; a carry through nines gives a new leading 1.
decimal_digits rounded_digits(double magnitude) {
    // d.ddddddddddddddde±x: the first digit, a point, 15 more, the exponent.
    char scientific[32];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                       std::chars_format::scientific, significant_digits - 1);
    assert(written.ec == std::errc{});
    decimal_digits result{};
    result.digits[0] = scientific[0];
    for (int i = 1; i < significant_digits; ++i) result.digits[i] = scientific[i + 1];
    int leading_exponent = 0;
    const char* exponent_text = scientific + significant_digits + 2;
    if (*exponent_text == '+') ++exponent_text;
    std::from_chars(exponent_text, written.ptr, leading_exponent);
    // Zero keeps its one digit 0.
    result.count = significant_digits;
    while (result.count > 1 && result.digits[result.count - 1] == '0') --result.count;
    result.exponent = leading_exponent - (result.count - 1);
    return result;
}

void append_fixed_form(std::string& text, const decimal_digits& number) {
    const int whole_digits = number.count + number.exponent;
    if (number.exponent >= 0) {
        text.append(number.digits, static_cast<size_t>(number.count));
        text.append(static_cast<size_t>(number.exponent), '0');
    } else if (whole_digits > 0) {
        text.append(number.digits, static_cast<size_t>(whole_digits));
        text += '.';
        text.append(number.digits + whole_digits, static_cast<size_t>(-number.exponent));
    } else {
        // No zero stands before the point.
        text += '.';
        text.append(static_cast<size_t>(-whole_digits), '0');
        text.append(number.digits, static_cast<size_t>(number.count));
    }
}

void append_exponent_form(std::string& text, const decimal_digits& number) {
    text += number.digits[0];
    if (number.count > 1) {
        text += '.';
        text.append(number.digits + 1, static_cast<size_t>(number.count - 1));
    }
    const int leading_exponent = number.count - 1 + number.exponent;
    text += 'D';
    text += leading_exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(leading_exponent);
    if (magnitude < 10) text += '0';
    char exponent_digits[8];
    const auto written = std::to_chars(exponent_digits, exponent_digits + sizeof exponent_digits, magnitude);
    text.append(exponent_digits, written.ptr);
}

}  // namespace

std::string format_number_text(double x) {
    assert(std::isfinite(x));
    std::string text(x < 0 ? "-" : " ");
    // A whole number below 10^16 has 16 digits at most, all kept exactly, and
    // its text is its digits; the cents always take this way.
    const double magnitude = std::fabs(x);
    if (magnitude < 1e16 && static_cast<double>(static_cast<uint64_t>(magnitude)) == magnitude) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(magnitude));
        text.append(digits, written.ptr);
        return text;
    }
    const decimal_digits number = rounded_digits(std::fabs(x));
    const int whole_digits = number.count + number.exponent;
    if (number.exponent < -significant_digits || number.exponent > significant_digits ||
        whole_digits > significant_digits)
        append_exponent_form(text, number);
    else
        append_fixed_form(text, number);
    return text;
}
