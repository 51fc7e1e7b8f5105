// The group words.

#include <string_view>

#include "conversion/amount_words.h"
#include "conversion/group_words.h"
#include "failure/report.h"
#include "numbers/extended.h"

int16_t uno_suppress_flag = 0;

namespace {

constexpr int table_size = 16;
std::string_view hundreds_words[table_size];
std::string_view tens_words[table_size];
std::string_view units_words[table_size];

// A word of a table; an index beyond its 16 entries is an illegal call.
std::string_view word(const std::string_view (&table)[table_size], extended index) {
    const int16_t entry = to_table_index(index);
    if (entry < 0 || entry >= table_size) report_failure(5);
    return table[entry];
}

// The working values of one call.
float hundreds_digit;
float two_digit_rest;
float tens_digit;

}  // namespace

void init_word_tables() {
    constexpr std::string_view hundreds[] = {"CIENTO ",      "DOSCIENTOS ",  "TRESCIENTOS ",
                                             "CUATROCIENTOS ", "QUINIENTOS ", "SEISCIENTOS ",
                                             "SETESCIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS "};
    constexpr std::string_view tens[] = {"DIECI",     "VEINTI",   "TREINTA ", "CUARENTA ", "CINCUENTA ",
                                         "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
    constexpr std::string_view units[] = {"UN ",   "DOS ",  "TRES ", "CUATRO ", "CINCO ",
                                          "SEIS ", "SIETE ", "OCHO ", "NUEVE ",  "DIEZ ",
                                          "ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE "};
    for (int i = 0; i < 9; ++i) hundreds_words[i + 1] = hundreds[i];
    for (int i = 0; i < 9; ++i) tens_words[i + 1] = tens[i];
    for (int i = 0; i < 15; ++i) units_words[i + 1] = units[i];
}

void append_group_words(double group_value) {
    hundreds_digit = store_single(floor_value(load(group_value) / 100));
    // The fraction of the group is cut, not rounded, to whole hundredths.
    two_digit_rest = store_single(floor_value((load(group_value) - load(hundreds_digit) * 100) * 100) / 100);
    result_text += word(hundreds_words, load(hundreds_digit));

    // The test for 20 takes the floor of the rest, the test against 16 the
    // rest itself, and the test for 0 the rest with its fraction.
    if (compare_values(floor_value(load(two_digit_rest)), 20) == equal) {
        result_text += "VEINTE ";
        return;
    }
    if (compare_values(load(two_digit_rest), 16) == less) {
        result_text += word(units_words, floor_value(load(two_digit_rest)));
        return;
    }
    tens_digit = store_single(floor_value(load(two_digit_rest) / 10));
    two_digit_rest = store_single(load(two_digit_rest) - load(tens_digit) * 10);
    result_text += word(tens_words, load(tens_digit));
    if (compare_values(load(two_digit_rest), 0) == equal) return;
    if (compare_values(floor_value(load(two_digit_rest)), 0) != equal && compare_values(load(tens_digit), 2) == greater)
        result_text += "Y ";
    result_text += word(units_words, floor_value(load(two_digit_rest)));

    // The group ends in UNO, unless a scale word follows.
    if (compare_values(floor_value(load(two_digit_rest)), 1) == equal && uno_suppress_flag == 0) {
        result_text.pop_back();
        result_text += "O ";
    }
}
