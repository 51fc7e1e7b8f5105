// The digest's words from the core: the text scanned as the amount field's
// bytes, its amount converted, on the arithmetic settings of a run.

#include "amount/amount_field.h"
#include "tests/digest_words.h"
#include "tests/words_of.h"

namespace {
const bool settings_established = (set_arithmetic_settings(), true);
}  // namespace

std::string words_of_text(const std::string& text) {
    const number_result number = scan_number(text);
    if (number.failure != no_failure) return "failure " + std::to_string(number.failure);
    return words_of(number.value);
}
