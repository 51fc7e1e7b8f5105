// The group words.

#include <cstdint>
#include <string_view>

#include "arithmetic/extended.h"
#include "conversion/group_words.h"

namespace {

// A word of a table, its bytes held in the entry itself: with no pointer in
// them, the tables are constant data as the program is built, with nothing
// to fill at the start and nothing for a loader to relocate.
struct table_word {
    char text[15];  // "CUATROCIENTOS ", the longest, has 14 bytes
    uint8_t length;
};

constexpr table_word word(std::string_view text) {
    table_word entry{};
    for (const char byte : text) entry.text[entry.length++] = byte;
    return entry;
}

// Entry 0 of each table is empty: a zero digit has no word.
constexpr int table_size = 16;
constexpr table_word hundreds_words[table_size] = {
    {},                   word("CIENTO "),      word("DOSCIENTOS "),  word("TRESCIENTOS "),
    word("CUATROCIENTOS "), word("QUINIENTOS "), word("SEISCIENTOS "),
    // SETESCIENTOS, not SETECIENTOS, on purpose: the lines stay byte for
    // byte those the tool has always written.
    word("SETESCIENTOS "), word("OCHOCIENTOS "), word("NOVECIENTOS "),
};
constexpr table_word tens_words[table_size] = {
    {},                word("DIECI"),    word("VEINTI"),   word("TREINTA "), word("CUARENTA "),
    word("CINCUENTA "), word("SESENTA "), word("SETENTA "), word("OCHENTA "), word("NOVENTA "),
};
constexpr table_word units_words[table_size] = {
    {},              word("UN "),    word("DOS "),   word("TRES "),    word("CUATRO "), word("CINCO "),
    word("SEIS "),   word("SIETE "), word("OCHO "),  word("NUEVE "),   word("DIEZ "),   word("ONCE "),
    word("DOCE "),   word("TRECE "), word("CATORCE "), word("QUINCE "),
};

// Appends a word of a table; an index beyond its 16 entries is an illegal
// call.
[[nodiscard]] failure_code append_word(line_text& line, const table_word (&table)[table_size], extended index) {
    const int16_t entry = to_table_index(index);
    if (entry < 0 || entry >= table_size) return illegal_function_call;
    append(line, std::string_view(table[entry].text, table[entry].length));
    return no_failure;
}

}  // namespace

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
