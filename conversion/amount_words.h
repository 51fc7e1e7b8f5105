#pragma once
// The amount in words.

#include <string>

// The amount read from the amount file, and the text for the result file.
extern double amount;
extern std::string result_text;

// Replaces result_text with the words of `amount`. Requires the word tables
// to be filled. An amount below 0 fails with 5, one of 10^12 or more with 6,
// and no memory for the text with 14.
void convert_amount();
