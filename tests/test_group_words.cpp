// The words of single groups, and the scale sweep, inside the process.

#include <gtest/gtest.h>

#include "conversion/amount_words.h"
#include "conversion/group_words.h"

namespace {

std::string group_words(double group_value, int16_t suppress = 0) {
    init_word_tables();
    result_text.clear();
    uno_suppress_flag = suppress;
    append_group_words(group_value);
    uno_suppress_flag = 0;
    return result_text;
}

std::string amount_words(double value) {
    init_word_tables();
    amount = value;
    convert_amount();
    return result_text;
}

struct group_case {
    double group_value;
    const char* words;
};

TEST(GroupWords, RulesOfTheTensPath) {
    const group_case cases[] = {
        {0, ""},
        {0.75, ""},  // below 1 nothing: the cents are not the group's
        {100, "CIENTO "},
        {101, "CIENTO UN "},  // the units path never ends in UNO
        {7, "SIETE "},
        {15, "QUINCE "},
        {16, "DIECISEIS "},
        {20, "VEINTE "},
        {20.5, "VEINTE "},
        {21, "VEINTIUNO "},
        {31, "TREINTA Y UNO "},
        {30, "TREINTA "},
        {30.5, "TREINTA "},  // passes the test for 0, then appends the empty entry
        {41.99, "CUARENTA Y UNO "},
        {700, "SETESCIENTOS "},
        {999, "NOVECIENTOS NOVENTA Y NUEVE "},
        {121, "CIENTO VEINTIUNO "},
    };
    for (const group_case& group : cases) EXPECT_EQ(group_words(group.group_value), group.words) << group.group_value;
}

TEST(GroupWords, ScaleCountKeepsUn) {
    EXPECT_EQ(group_words(21, 1), "VEINTIUN ");
    EXPECT_EQ(group_words(301, 1), "TRESCIENTOS UN ");
    EXPECT_EQ(group_words(71, 1), "SETENTA Y UN ");
}

// Every thousands-of-millions count, followed by millions counts of 0 and 1:
// the count's words are those it has as a count of thousands.
TEST(ScaleSweep, MillionsAfterEveryThousandsOfMillionsCount) {
    for (int count = 1; count < 1000; ++count) {
        SCOPED_TRACE(count);
        if (count == 100) continue;  // 100000 has its fixed text
        std::string count_words = amount_words(count * 1000.0);
        ASSERT_EQ(count_words.substr(count_words.size() - 4), "MIL ");
        count_words.resize(count_words.size() - 4);
        EXPECT_EQ(amount_words(count * 1e9 + 5), count_words + "MIL MILLONES CINCO ");
        EXPECT_EQ(amount_words(count * 1e9 + 1e6), count_words + "MIL UN MILLONES DE ");
        EXPECT_EQ(amount_words(count * 1e9 + 1e6 + 0.25), count_words + "MIL UN MILLONES CON 25/100");
    }
}

}  // namespace
