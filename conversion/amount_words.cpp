// The amount in words: the fixed texts, the scales, the last group, the cents.

#include <new>

#include "conversion/amount_words.h"
#include "conversion/group_words.h"
#include "failure/report.h"
#include "numbers/extended.h"
#include "numbers/number_text.h"

double amount = 0;
std::string result_text;

namespace {

double remainder;
double group_value;

// Four groups of at most 29 bytes ("SETESCIENTOS SETENTA Y SIETE "), the scale
// words, the dollar place and the cents stay well below this.
constexpr size_t longest_result_text = 200;

struct fixed_text {
    double amount;
    const char* text;
};
constexpr fixed_text fixed_texts[] = {
    {0, "  $  CERO "},
    {100, "  $  CIEN "},
    {100000, "  $  CIEN MIL "},
    {100000000, "  $  CIEN MILLONES "},
    {1, "  $  UNO "},
};

// The words of a scale count keep "UN " before the scale word.
void append_scale_count(double count) {
    uno_suppress_flag = 1;
    append_group_words(count);
    uno_suppress_flag = 0;
}

void append_cents() {
    if (compare_values(load(group_value), floor_value(load(group_value))) == equal) return;
    // The fraction rounded to whole hundredths, halves upward.
    group_value = store_double(floor_value((load(group_value) - floor_value(load(group_value))) * 100 + 0.5));
    result_text += "CON";
    result_text += format_number_text(group_value);
    result_text += "/100";
}

void build_words() {
    // Only 0 up to 10^12 has words: twelve whole digits at most.
    if (compare_values(load(amount), 0) == less) report_failure(5);
    if (compare_values(load(amount), 1e12) != less) report_failure(6);
    // The words are then appended without moving the text.
    result_text.reserve(longest_result_text);

    for (const fixed_text& fixed : fixed_texts) {
        if (compare_values(load(amount), fixed.amount) == equal) {
            result_text = fixed.text;
            return;
        }
    }

    remainder = amount;
    uno_suppress_flag = 0;
    result_text = "  $  ";

    group_value = store_double(floor_value(load(remainder) / 1000000000));
    remainder = store_double(load(remainder) - load(group_value) * 1000000000);
    const bool thousands_of_millions = compare_values(load(group_value), 0) != equal;
    if (thousands_of_millions) {
        append_scale_count(group_value);
        result_text += "MIL ";
        if (compare_values(load(remainder), 0) == equal) {
            result_text += "MILLONES DE ";
            return append_cents();
        }
    }

    group_value = store_double(floor_value(load(remainder) / 1000000));
    remainder = store_double(load(remainder) - load(group_value) * 1000000);
    if (compare_values(load(group_value), 0) != equal) {
        // After thousands of millions, one million is "UN MILLONES": the
        // words must still say that millions follow the MIL.
        if (compare_values(load(group_value), 1) == equal && !thousands_of_millions) {
            result_text += "UN MILLON ";
        } else {
            append_scale_count(group_value);
            result_text += "MILLONES ";
        }
        if (compare_values(load(remainder), 0) == equal) {
            result_text += "DE ";
            return append_cents();
        }
    } else if (thousands_of_millions) {
        // Without MILLONES, 2000000001 would read as 2001.
        result_text += "MILLONES ";
    }

    group_value = store_double(floor_value(load(remainder) / 1000));
    if (compare_values(load(group_value), 0) != equal) {
        append_scale_count(group_value);
        result_text += "MIL ";
    }

    // The last three digits together with the fraction.
    group_value = store_double(load(remainder) - load(group_value) * 1000);
    append_group_words(group_value);
    append_cents();
}

}  // namespace

void convert_amount() {
    try {
        build_words();
    } catch (const std::bad_alloc&) {
        // No memory for the words' text.
        report_failure(14);
    }
}
