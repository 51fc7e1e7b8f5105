#pragma once
// The amount in words.

#include "conversion/line_text.h"
#include "failure/failure_code.h"

// Puts the words of the amount into `words`. An amount below 0 fails with 5,
// one of 10^12 or more with 6; words longer than `words` holds fail with 14,
// and a digit of a group that indexes no entry of a word table with 5.
[[nodiscard]] failure_code convert_amount(double amount, line_text& words);
