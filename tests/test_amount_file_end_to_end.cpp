// The amount file's field rules as the real binary meets them: the words of
// fields that only the full rules read, and the failures of the reading.

#include <gtest/gtest.h>
#include <string>

#include "tests/amount_file_cases.h"
#include "tests/scratch_run.h"

namespace {

TEST(AmountFileField, FullRulesGiveTheWords) {
    for (const field_words& expected : amount_files_with_words()) {
        SCOPED_TRACE(testing::PrintToString(expected.amount_file));
        scratch_directory scratch;
        scratch.write("MONTO.TXT", expected.amount_file);
        const run_result run = scratch.run();
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(scratch.read("TEXTO"), std::string(expected.text) + "\r\n");
    }
}

// Each failure leaves an old result file as it was.
TEST(AmountFileField, ReadingFailuresEndTheRun) {
    for (const field_failure& expected : amount_files_that_fail()) {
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
