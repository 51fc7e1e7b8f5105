#pragma once
// The Spanish words of one three-digit group.

#include "conversion/line_text.h"
#include "failure/failure_code.h"

// Appends the words of the hundreds, tens and units of `group_value` to the
// line. The fraction of the group takes no part beyond cutting the rest to
// whole hundredths. A group that ends in one ends in "UNO " unless
// `scale_follows`: the count of a scale keeps "UN " before "MIL " or
// "MILLONES ". Requires 0 <= group_value < 1000; a word beyond the 16
// entries of its table fails with illegal_function_call.
[[nodiscard]] failure_code append_group_words(line_text& line, double group_value, bool scale_follows);
