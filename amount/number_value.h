#pragma once
// The double of a scanned number.

#include <cstdint>

#include "amount/number_scan.h"
#include "arithmetic/extended.h"
#include "failure/failure_code.h"

// A double, or the failure that took its place.
struct number_result {
    double value;
    failure_code failure;
};

// N * 10^X as the extended value M: N converted exactly, then multiplied by
// at most three power_table entries, one for each octal digit of |X|, each
// product rounded to 64 bits. Requires -346 <= X <= 314.
extended scale_decimal(uint64_t digits, int exponent);

// The amount of a scanned number. Fails with type_mismatch when "%" follows a
// number that is not short-sized or "&" one that is not long-sized; then with
// overflow when a decimal number reaches overflow_limit. A decimal number is
// rounded once to a double, subnormal or zero below the normal range; a radix
// number is V read as a signed 16-bit or 32-bit integer.
number_result number_value(const scanned_number& number);
