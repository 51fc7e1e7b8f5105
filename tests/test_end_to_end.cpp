// The real binary in a scratch directory: the words it writes and the result
// file's bytes after a successful run.

#include <gtest/gtest.h>

#include "tests/scratch_run.h"

namespace {

// One row of the tables below: what goes into MONTO.TXT and the words that TEXTO must then hold.
struct words_case {
    // Written byte for byte, so a row can bring its own line ends, blanks and further fields.
    const char* amount_file;
    // Without the CR LF, which the test adds. The closing blank counts: whole amounts end in one,
    // amounts with a fraction end in /100 without it.
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// words_case; without it a failing row would be shown as raw bytes.
void PrintTo(const words_case& words, std::ostream* out) { *out << '"' << words.amount_file << '"'; }

class amount_in_words : public testing::TestWithParam<words_case> {};

// A missing TEXTO reads as an empty optional, which equals no string, so it fails the comparison
// too.
TEST_P(amount_in_words, ResultFileHoldsTheTextAndCrLf) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", GetParam().amount_file);
    const run_result run = scratch.run();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), std::string(GetParam().text) + "\r\n");
}

// The round hundred millions take no DE, unlike 1000000 in the next table.
INSTANTIATE_TEST_SUITE_P(FixedTexts, amount_in_words, testing::Values(
    words_case{"0", "  $  CERO "},
    words_case{"1", "  $  UNO "},
    words_case{"100", "  $  CIEN "},
    words_case{"100000", "  $  CIEN MIL "},
    words_case{"100000000", "  $  CIEN MILLONES "},
    // Only the exact amount 100 has the fixed text.
    words_case{"100.5", "  $  CIENTO CON 50/100"}));

// The fraction is rounded to hundredths without a carry into the whole part: 0.999 gives 100/100,
// not UNO. 0.004 gives 0/100 and not CERO, as the amount itself is not zero.
INSTANTIATE_TEST_SUITE_P(WorkedAmounts, amount_in_words, testing::Values(
    words_case{"2", "  $  DOS "},
    words_case{"1000", "  $  UN MIL "},
    words_case{"1001", "  $  UN MIL UN "},
    words_case{"100100", "  $  CIENTO MIL CIENTO "},
    words_case{"1000000", "  $  UN MILLON DE "},
    words_case{"2000000", "  $  DOS MILLONES DE "},
    words_case{"1000000000", "  $  UN MIL MILLONES DE "},
    words_case{"1002000000", "  $  UN MIL DOS MILLONES DE "},
    // A fraction remains, so no DE.
    words_case{"2000000.25", "  $  DOS MILLONES CON 25/100"},
    words_case{"1234.56\r\n", "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
    words_case{"0.5", "  $  CON 50/100"},
    words_case{"0.004", "  $  CON 0/100"},
    words_case{"0.999", "  $  CON 100/100"},
    words_case{"999999999999.99",
               "  $  NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES "
               "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100"},
    // Further fields and lines after the amount are ignored.
    words_case{"7 8 9\r\n10\r\n", "  $  SIETE "}));

// A scale count keeps UN before its scale word; the last group ends in UNO.
INSTANTIATE_TEST_SUITE_P(UnoBeforeScaleWords, amount_in_words, testing::Values(
    words_case{"31000", "  $  TREINTA Y UN MIL "},
    words_case{"21000000", "  $  VEINTIUN MILLONES DE "},
    words_case{"21000000000", "  $  VEINTIUN MIL MILLONES DE "},
    words_case{"1021", "  $  UN MIL VEINTIUNO "},
    words_case{"21031", "  $  VEINTIUN MIL TREINTA Y UNO "}));

// After thousands of millions the millions are always spoken as MILLONES.
INSTANTIATE_TEST_SUITE_P(MillionsAfterThousandsOfMillions, amount_in_words, testing::Values(
    words_case{"2000000001", "  $  DOS MIL MILLONES UN "},
    words_case{"5000123000", "  $  CINCO MIL MILLONES CIENTO VEINTITRES MIL "},
    words_case{"1001000000", "  $  UN MIL UN MILLONES DE "},
    words_case{"1000000000.5", "  $  UN MIL MILLONES CON 50/100"}));

// The new line has 11 bytes; without the cut, 4989 of the old x would follow it.
TEST(ResultFile, LongerOldContentIsCut) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "2");
    scratch.write("TEXTO", std::string(5000, 'x'));
    EXPECT_EQ(scratch.run().status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), "  $  DOS \r\n");
}

// Each group of 444 takes 31 characters and a blank, 128 for the four; MIL twice and MILLONES add
// 17 with their blanks, and the opening 5, which makes 150. The first CR at 150 shows that the
// line is not broken earlier.
TEST(ResultFile, TextOf150CharactersIsOneLineOf152Bytes) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "444444444444");
    EXPECT_EQ(scratch.run().status, 0);
    const std::string text = scratch.read("TEXTO").value_or("");
    ASSERT_EQ(text.size(), 152u);
    EXPECT_EQ(text.find('\r'), 150u);
    EXPECT_EQ(text.substr(0, 14), "  $  CUATROCIE");
}

TEST(AmountFile, IsLeftUnchanged) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "12 34\r\nmore\r\n");
    EXPECT_EQ(scratch.run().status, 0);
    EXPECT_EQ(scratch.read("MONTO.TXT"), "12 34\r\nmore\r\n");
}

// The sign alone is no ground for refusal: -0.01 fails with an illegal function call, but -0
// compares equal to zero.
TEST(AmountRange, MinusZeroIsCero) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "-0");
    EXPECT_EQ(scratch.run().status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), "  $  CERO \r\n");
}

}  // namespace
