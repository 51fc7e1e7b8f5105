#pragma once
// The amount in words.

#include "conversion/line_text.h"
#include "failure/failure_code.h"

// Puts the words of the amount into `words`. An amount below 0 fails with
// illegal_function_call, one of 10^12 or more with overflow.
[[nodiscard]] failure_code convert_amount(double amount, line_text& words);
