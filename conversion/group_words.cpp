// The group words.

#include <algorithm>
#include <iterator>
#include <string_view>

#include "conversion/group_words.h"
#include "numbers/extended.h"

namespace {

constexpr int table_size = 16;
std::string_view hundreds_words[table_size];
std::string_view tens_words[table_size];
std::string_view units_words[table_size];

// Appends a word of a table; an index beyond its 16 entries is an illegal
// call.
[[nodiscard]] failure_code append_word(line_text& line, const std::string_view (&table)[table_size],
                                       extended index) {
    const int16_t entry = to_table_index(index);
    if (entry < 0 || entry >= table_size) return 5;
    append(line, table[entry]);
    return no_failure;
}

}  // namespace

void init_word_tables() {
    // Each table copied in one block. Not static: a table of pointers in
    // the program's data would cost a position-independent executable a
    // relocation for each entry at every start.
    constexpr std::string_view hundreds[] = {"CIENTO ",      "DOSCIENTOS ",  "TRESCIENTOS ",
                                             "CUATROCIENTOS ", "QUINIENTOS ", "SEISCIENTOS ",
                                             "SETESCIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS "};
    constexpr std::string_view tens[] = {"DIECI",     "VEINTI",   "TREINTA ", "CUARENTA ", "CINCUENTA ",
                                         "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
    constexpr std::string_view units[] = {"UN ",   "DOS ",  "TRES ", "CUATRO ", "CINCO ",
                                          "SEIS ", "SIETE ", "OCHO ", "NUEVE ",  "DIEZ ",
                                          "ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE "};
    std::copy(std::begin(hundreds), std::end(hundreds), hundreds_words + 1);
    std::copy(std::begin(tens), std::end(tens), tens_words + 1);
    std::copy(std::begin(units), std::end(units), units_words + 1);
}

failure_code append_group_words(line_text& line, double group_value, bool scale_follows) {
    const float hundreds_digit = store_single(floor_value(load(group_value) / 100));
    // The fraction of the group is cut, not rounded, to whole hundredths.
    float two_digit_rest = store_single(floor_value((load(group_value) - load(hundreds_digit) * 100) * 100) / 100);
    if (const failure_code failure = append_word(line, hundreds_words, load(hundreds_digit))) return failure;

    // The test for 20 takes the floor of the rest, the test against 16 the
    // rest itself, and the test for 0 the rest with its fraction.
    if (compare_values(floor_value(load(two_digit_rest)), 20) == equal) {
        append(line, "VEINTE ");
        return no_failure;
    }
    if (compare_values(load(two_digit_rest), 16) == less)
        return append_word(line, units_words, floor_value(load(two_digit_rest)));
    const float tens_digit = store_single(floor_value(load(two_digit_rest) / 10));
    two_digit_rest = store_single(load(two_digit_rest) - load(tens_digit) * 10);
    if (const failure_code failure = append_word(line, tens_words, load(tens_digit))) return failure;
    if (compare_values(load(two_digit_rest), 0) == equal) return no_failure;
    if (compare_values(floor_value(load(two_digit_rest)), 0) != equal && compare_values(load(tens_digit), 2) == greater)
        append(line, "Y ");
    if (const failure_code failure = append_word(line, units_words, floor_value(load(two_digit_rest)))) return failure;

    // The group ends in UNO, unless a scale word follows.
    if (compare_values(floor_value(load(two_digit_rest)), 1) == equal && !scale_follows && line.length > 0) {
        --line.length;
        append(line, "O ");
    }
    return no_failure;
}
