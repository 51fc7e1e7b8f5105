// The words of single groups, and the scale sweep, inside the process.

#include <gtest/gtest.h>

#include "conversion/group_words.h"
#include "tests/words_of.h"

namespace {

std::string group_words(double group_value, bool scale_follows = false) {
    line_text words{};
    const failure_code failure = append_group_words(words, group_value, scale_follows);
    if (failure != no_failure) return "failure " + std::to_string(failure);
    return std::string(text_of(words));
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
    EXPECT_EQ(group_words(21, true), "VEINTIUN ");
    EXPECT_EQ(group_words(301, true), "TRESCIENTOS UN ");
    EXPECT_EQ(group_words(71, true), "SETENTA Y UN ");
    // Nothing of the count stays behind for the next group.
    EXPECT_EQ(group_words(21), "VEINTIUNO ");
}

// The longest words of every scale, with the longest cents, fill the line,
// which has room for no more.
TEST(AmountWords, TheLongestLineFits) {
    const std::string longest = words_of(454454454454.999);
    EXPECT_EQ(longest,
              "  $  CUATROCIENTOS CINCUENTA Y CUATRO MIL CUATROCIENTOS CINCUENTA Y CUATRO MILLONES CUATROCIENTOS "
              "CINCUENTA Y CUATRO MIL CUATROCIENTOS CINCUENTA Y CUATRO CON 100/100");
    EXPECT_EQ(longest.size(), longest_line);
}

// Outside 0 to 10^12 there are no words.
TEST(AmountWords, OutsideTheirRangeFail) {
    EXPECT_EQ(words_of(-0.01), "failure 5");
    EXPECT_EQ(words_of(1e12), "failure 6");
    EXPECT_EQ(words_of(-0.0), "  $  CERO ");
}

// Every thousands-of-millions count, followed by millions counts of 0 and 1:
// the count's words are those it has as a count of thousands.
TEST(ScaleSweep, MillionsAfterEveryThousandsOfMillionsCount) {
    for (int count = 1; count < 1000; ++count) {
        SCOPED_TRACE(count);
        if (count == 100) continue;  // 100000 has its fixed text
        std::string count_words = words_of(count * 1000.0);
        ASSERT_EQ(count_words.substr(count_words.size() - 4), "MIL ");
        count_words.resize(count_words.size() - 4);
        EXPECT_EQ(words_of(count * 1e9 + 5), count_words + "MIL MILLONES CINCO ");
        EXPECT_EQ(words_of(count * 1e9 + 1e6), count_words + "MIL UN MILLONES DE ");
        EXPECT_EQ(words_of(count * 1e9 + 1e6 + 0.25), count_words + "MIL UN MILLONES CON 25/100");
    }
}

}  // namespace
