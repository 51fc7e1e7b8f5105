// The amount file's field rules as the real binary meets them: the words of
// fields that only the full rules read, and the failures of the reading.

#include <gtest/gtest.h>
#include <string>

#include "tests/scratch_run.h"

namespace {

using namespace std::string_literals;

struct field_words {
    std::string amount_file;
    const char* text;
};

TEST(AmountFileField, FullRulesGiveTheWords) {
    const field_words cases[] = {
        {"  1234.56  \r\n", "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"\n123", "  $  CIENTO VEINTITRES "},
        {"\r\n123\r\n", "  $  CERO "},
        {"&HFFFF&", "  $  SESENTA Y CINCO MIL QUINIENTOS TREINTA Y CINCO "},
        {"1.5E3#", "  $  UN MIL QUINIENTOS "},
        // A regular file has an end: no length of blanks around the field is too long.
        {"5 " + std::string(1'100'000, ' '), "  $  CINCO "},
        {std::string(1'100'000, ' ') + "5", "  $  CINCO "},
        // Byte-order marks, as editors and shells write them.
        {"\xEF\xBB\xBF" "1234.56\r\n", "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"\xFF\xFE" "1\0" "2\0" "3\0" "4\0" ".\0" "5\0" "6\0" "\r\0" "\n\0"s,
         "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"\xFE\xFF" "\0" "1" "\0" "2" "\0" "3" "\0" "4" "\0" "." "\0" "5" "\0" "6" "\0" "\r" "\0" "\n"s,
         "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
    };
    for (const field_words& expected : cases) {
        SCOPED_TRACE(testing::PrintToString(expected.amount_file));
        scratch_directory scratch;
        scratch.write("MONTO.TXT", expected.amount_file);
        const run_result run = scratch.run();
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(scratch.read("TEXTO"), std::string(expected.text) + "\r\n");
    }
}

struct field_failure {
    std::string amount_file;
    int status;
    const char* message;
};

// Each failure leaves an old result file as it was.
TEST(AmountFileField, ReadingFailuresEndTheRun) {
    const field_failure cases[] = {
        {"", 62, "Input past end of file"},
        {"   \x1a" "12", 62, "Input past end of file"},
        {"32768%", 13, "Type mismatch"},
        {"1E400%", 13, "Type mismatch"},
        {"-1E400", 6, "Overflow"},
        {std::string(32767, '5'), 5, "Illegal function call"},
    };
    for (const field_failure& expected : cases) {
        SCOPED_TRACE(testing::PrintToString(expected.amount_file.substr(0, 20)));
        scratch_directory scratch;
        scratch.write("MONTO.TXT", expected.amount_file);
        scratch.write("TEXTO", "old words\r\n");
        const run_result run = scratch.run();
        EXPECT_EQ(run.status, expected.status);
        EXPECT_NE(run.output.find("\r\n" + std::string(expected.message)), std::string::npos) << run.output;
        EXPECT_EQ(scratch.read("TEXTO"), "old words\r\n");
    }
}

}  // namespace
