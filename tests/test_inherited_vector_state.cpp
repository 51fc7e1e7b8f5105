// The start of the real binary after a library loaded before it (as
// LD_PRELOAD loads one) has changed the processor's state for doubles.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/scratch_run.h"

namespace {

struct words_case {
    const char* amount_file;
    const char* text;
};

void PrintTo(const words_case& words, std::ostream* out) { *out << '"' << words.amount_file << '"'; }

// A library loaded before the program has left the SSE unit flushing
// results to zero and trapping a subnormal operand: the program sets the
// unit as it starts, as it sets the x87 unit, and a subnormal amount keeps
// its words instead of ending by SIGFPE. Nothing on standard error shows
// that the library was loaded.
class amount_after_a_changed_unit : public testing::TestWithParam<words_case> {};

TEST_P(amount_after_a_changed_unit, KeepsItsWords) {
    if (std::string(TALQUIRO_VECTOR_STATE_LIBRARY).empty()) GTEST_SKIP() << "no SSE unit, or a sanitizer's run time to load first";
    scratch_directory scratch;
    scratch.write("MONTO.TXT", GetParam().amount_file);
    // Where the run, as whatever user it goes on as, can load it.
    scratch_directory library;
    const std::string loaded = library.file("changes_the_unit.so");
    std::filesystem::copy_file(TALQUIRO_VECTOR_STATE_LIBRARY, loaded);
    std::filesystem::permissions(loaded, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    setenv("LD_PRELOAD", loaded.c_str(), 1);
    const run_result run = scratch.run();
    unsetenv("LD_PRELOAD");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), std::string(GetParam().text) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Subnormal, amount_after_a_changed_unit, testing::Values(
    words_case{"1E-310", "  $  CON 0/100"},
    words_case{"4.9E-324", "  $  CON 0/100"}));

}  // namespace
