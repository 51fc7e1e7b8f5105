// The scaling of a decimal number and the amount of a scanned number.

#include <cassert>

#include "amount/number_value.h"
#include "amount/power_table.h"

namespace {

bool mark_fits(const scanned_number& number) {
    switch (number.mark) {
    case type_mark::short_mark: return number.short_sized;
    case type_mark::long_mark: return number.long_sized;
    default: return true;
    }
}

double radix_amount(const scanned_number& number) {
    // A "&" right after the number asks for the 32-bit reading.
    const bool short_reading =
        !number.negative && number.radix_value < 65536 && number.mark != type_mark::long_mark;
    const int64_t value = short_reading ? static_cast<int16_t>(number.radix_value)
                                        : static_cast<int32_t>(number.radix_value);
    // Through the extended arithmetic, which holds every 32-bit integer exactly.
    const double magnitude = store_double(load_integer(static_cast<uint64_t>(value < 0 ? -value : value)));
    return value < 0 ? -magnitude : magnitude;
}

}  // namespace

extended scale_decimal(uint64_t digits, int exponent) {
    assert(exponent >= -346 && exponent <= 314);
    const int sign = exponent < 0 ? 1 : 0;
    int magnitude = exponent < 0 ? -exponent : exponent;
    extended scaled = load_integer(digits);
    for (int group = 0; group < 3; ++group, magnitude /= 8) {
        const int digit = magnitude % 8;
        if (digit != 0) scaled = scaled * power_table[sign][group][digit - 1];
    }
    return scaled;
}

number_result number_value(const scanned_number& number) {
    if (!mark_fits(number)) return {0, type_mismatch};
    if (number.form == number_form::radix) return {radix_amount(number), no_failure};
    // No significant digit: plus zero, whatever the sign and the exponent.
    if (number.digits == 0) return {0, no_failure};
    const extended magnitude = scale_decimal(number.digits, number.exponent);
    if (compare_values(magnitude, overflow_limit) != less) return {0, overflow};
    const double value = store_double(magnitude);
    return {number.negative ? -value : value, no_failure};
}
