// The caller's floating-point state around a call of the library: another
// x87 precision and rounding, MXCSR's rounding, flush to zero and sticky
// flags (FPCR and FPSR on arm64) give the same words as the usual state,
// and are as they were after the call, whether it succeeds or fails.

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/caller_state.h"
#include "tests/library_words.h"

namespace {

using namespace std::string_literals;

// A caller's state: the x87 unit's control word, with an inexact result
// flagged in its status word; the rest as given.
void set_state(const caller_state& state) {
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fnclex; fldcw %0" : : "m"(state.x87_control));
    // One third is inexact at every precision: the status word flags it.
    volatile long double third = 1.0L;
    third = third / 3.0L;
#endif
#if defined(__SSE__)
    __asm__ volatile("ldmxcsr %0" : : "m"(state.vector_settings));
#endif
#if defined(__aarch64__)
    __asm__ volatile("msr fpcr, %0" : : "r"(state.control));
    __asm__ volatile("msr fpsr, %0" : : "r"(state.status));
#endif
}

// Amounts whose words hang on the extended precision and on rounding to
// nearest (the cents step, the last group, a tie), or on keeping a
// subnormal amount as it is; and failures, one a fault of the arithmetic.
const std::string amount_files[] = {
    "0.995", "1234.565", "999999999999.995", ".9949999999", "2.675", "1.005", "123456789.125",
    "4503599627370497.5E-4", "0.285", "9007199254740993E-5", "4.9406564584124654E-324", "2.2250738585072009E-308",
    "&HFFFF&", "-1E400", "1E12", "abc",
};

// The states a caller may leave: Windows' 53-bit precision, 24 bits toward
// zero, 64 bits upward; MXCSR rounding toward zero or upward, flushing to
// zero and reading subnormals as zero, with every sticky flag set; FPCR
// rounding toward minus infinity or zero with flush to zero, and FPSR's
// flags set.
const caller_state caller_states[] = {
    {0x027F, 0, 0x1F80, 0, 0},
    {0x0C7F, 0, 0xFFFF, 0x00C00000 | 0x01000000, 0x1F},
    {0x0B7F, 0, 0x5FBF, 0x00800000 | 0x01000000, 0x1F},
};

TEST(LibraryFloatingPoint, CallersStateNeitherChangesTheWordsNorIsChanged) {
    std::vector<library_result> usual;
    for (const std::string& amount_file : amount_files) usual.push_back(library_words(amount_file));
    const caller_state before_all = read_state();
    for (const caller_state& state : caller_states) {
        SCOPED_TRACE(testing::PrintToString(state));
        for (size_t index = 0; index < std::size(amount_files); ++index) {
            SCOPED_TRACE(amount_files[index]);
            set_state(state);
            const caller_state before = read_state();
            const library_result result = library_words(amount_files[index]);
            const caller_state after = read_state();
            set_state(before_all);
            EXPECT_EQ(after, before);
            EXPECT_EQ(result.status, usual[index].status);
            EXPECT_EQ(result.line, usual[index].line);
        }
    }
}

}  // namespace
