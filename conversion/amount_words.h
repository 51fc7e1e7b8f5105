#pragma once
// The amount in words.

#include "conversion/line_text.h"
#include "failure/failure_code.h"

// Puts the words of the amount into `words`. An amount below 0 fails with
// illegal_function_call, one of 10^12 or more with overflow; words longer
// than `words` holds fail with out_of_string_space, and a digit of a group
// that indexes no entry of a word table with illegal_function_call.
[[nodiscard]] failure_code convert_amount(double amount, line_text& words);
