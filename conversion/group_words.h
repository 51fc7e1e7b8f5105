#pragma once
// The Spanish words of one three-digit group, and the word tables.

#include <cstdint>

// Set other than 0 while the words of a scale count are appended, so that a
// count ending in one keeps "UN " before "MIL " or "MILLONES ".
extern int16_t uno_suppress_flag;

// Fills the three word tables; called once, before the first group.
void init_word_tables();

// Appends the words of the hundreds, tens and units of `group_value` to the
// result text. The fraction of the group takes no part beyond cutting the
// rest to whole hundredths. Requires 0 <= group_value < 1000.
void append_group_words(double group_value);
