// The number text. Whole numbers only, until the full form is built.

#include <charconv>

#include "numbers/number_text.h"

std::string format_number_text(double x) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, x < 0 ? -x : x, std::chars_format::fixed, 0);
    std::string text(x < 0 ? "-" : " ");
    text.append(digits, end.ptr);
    return text;
}
