#pragma once
// The words of an amount as the tests compare them.

#include <string>

#include "arithmetic/extended.h"
#include "conversion/amount_words.h"
#include "conversion/group_words.h"

// The words of the amount, or "failure N" for the failure of the
// conversion or of the first arithmetic fault in it.
inline std::string words_of(double amount) {
    line_text words{};
    failure_code failure = convert_amount(amount, words);
    if (const failure_code fault = failure_of_fault(take_arithmetic_fault())) failure = fault;
    if (failure != no_failure) return "failure " + std::to_string(failure);
    return std::string(text_of(words));
}
