#pragma once
// The number text of a double.

#include <cstdint>
#include <string_view>

// The longest text, "-.0000000000000001234567890123456" and the like, has
// 33 bytes.
struct number_text {
    char bytes[40];
    uint8_t length;
};

inline std::string_view text_of(const number_text& text) { return {text.bytes, text.length}; }

// A sign place ("-" for a value below 0, a blank otherwise, also for minus
// zero), then the magnitude correctly rounded to 16 significant digits, ties
// to even, and stripped of trailing zeros: in the fixed form ("12.5", ".05",
// "1000") while its last digit stands within 16 places of the point and at
// most 16 digits stand before it, otherwise in the exponent form ("1.5D-17",
// "1D+100"). Requires a finite x.
number_text format_number_text(double x);
