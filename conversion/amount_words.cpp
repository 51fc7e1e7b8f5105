// The amount in words: the fixed texts, the scales, the last group, the cents.

#include <cstddef>
#include <string_view>

#include "arithmetic/extended.h"
#include "conversion/amount_words.h"
#include "conversion/group_words.h"

namespace {

struct fixed_text {
    double amount;
    std::string_view text;
};
constexpr fixed_text fixed_texts[] = {
    {0, "  $  CERO "},
    {100, "  $  CIEN "},
    {100000, "  $  CIEN MIL "},
    {100000000, "  $  CIEN MILLONES "},
    {1, "  $  UNO "},
};

// The cents of the fraction that remains in the last group: "CON", a blank,
// the whole hundredths in digits without leading zeros, "/100".
void append_cents(line_text& words, double group_value) {
    if (compare_values(load(group_value), floor_value(load(group_value))) == equal) return;
    // The fraction rounded to whole hundredths, halves upward: 0 to 100, a
    // whole number that a double and a table index hold alike.
    const int16_t cents = to_table_index(floor_value((load(group_value) - floor_value(load(group_value))) * 100 + 0.5));
    const char digits[] = {static_cast<char>('0' + cents / 100), static_cast<char>('0' + cents / 10 % 10),
                           static_cast<char>('0' + cents % 10)};
    const size_t leading_zeros = cents >= 100 ? 0 : cents >= 10 ? 1 : 2;
    append(words, "CON ");
    append(words, std::string_view(digits + leading_zeros, sizeof digits - leading_zeros));
    append(words, "/100");
}

[[nodiscard]] failure_code build_words(double amount, line_text& words) {
    // Only 0 up to 10^12 has words: twelve whole digits at most.
    if (compare_values(load(amount), 0) == less) return illegal_function_call;
    if (compare_values(load(amount), 1e12) != less) return overflow;

    for (const fixed_text& fixed : fixed_texts) {
        if (compare_values(load(amount), fixed.amount) == equal) {
            append(words, fixed.text);
            return no_failure;
        }
    }

    double remainder = amount;
    append(words, "  $  ");

    double group_value = store_double(floor_value(load(remainder) / 1000000000));
    remainder = store_double(load(remainder) - load(group_value) * 1000000000);
    const bool thousands_of_millions = compare_values(load(group_value), 0) != equal;
    if (thousands_of_millions) {
        if (const failure_code failure = append_group_words(words, group_value, true)) return failure;
        append(words, "MIL ");
        if (compare_values(load(remainder), 0) == equal) {
            append(words, "MILLONES DE ");
            append_cents(words, group_value);
            return no_failure;
        }
    }

    group_value = store_double(floor_value(load(remainder) / 1000000));
    remainder = store_double(load(remainder) - load(group_value) * 1000000);
    if (compare_values(load(group_value), 0) != equal) {
        // After thousands of millions, one million is "UN MILLONES": the
        // words must still say that millions follow the MIL.
        if (compare_values(load(group_value), 1) == equal && !thousands_of_millions) {
            append(words, "UN MILLON ");
        } else {
            if (const failure_code failure = append_group_words(words, group_value, true)) return failure;
            append(words, "MILLONES ");
        }
        if (compare_values(load(remainder), 0) == equal) {
            append(words, "DE ");
            append_cents(words, group_value);
            return no_failure;
        }
    } else if (thousands_of_millions) {
        // Without MILLONES, 2000000001 would read as 2001.
        append(words, "MILLONES ");
    }

    group_value = store_double(floor_value(load(remainder) / 1000));
    if (compare_values(load(group_value), 0) != equal) {
        // A thousand is UN MIL, not MIL, on purpose: the lines stay byte for
        // byte those the tool has always written.
        if (const failure_code failure = append_group_words(words, group_value, true)) return failure;
        append(words, "MIL ");
    }

    // The last three digits together with the fraction.
    group_value = store_double(load(remainder) - load(group_value) * 1000);
    if (const failure_code failure = append_group_words(words, group_value, false)) return failure;
    append_cents(words, group_value);
    return no_failure;
}

}  // namespace

failure_code convert_amount(double amount, line_text& words) {
    words.length = 0;
    words.overflowed = false;
    if (const failure_code failure = build_words(amount, words)) return failure;
    // The line holds the longest words; more would need more room for texts.
    if (words.overflowed) return out_of_string_space;
    return no_failure;
}
