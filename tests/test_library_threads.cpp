// Calls of the library on many threads at once, each under a rounding of
// its own: every call gives the words or the failure that the same amount
// file gives alone. Among the files are some whose failure is a fault of the
// arithmetic, raised deep in an operation, beside some that succeed, so that
// a fault kept for the whole process would reach the calls of other threads.

#include <gtest/gtest.h>
#include <atomic>
#include <cfenv>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "tests/library_words.h"

namespace {

using namespace std::string_literals;

const std::string mixed_amount_files[] = {
    "1234.56\r\n", "-1E400", "0.995", "474474474474.99", "1D400", "&HFFFF&", "32768%",
    "999999999999.995", "4.9406564584124654E-324", "", "1E12", "-1", ".5", "1.5E3#",
    "\xFF\xFE" "9\0" "9\0"s, "7" + std::string(300, ' ') + "8",
};

TEST(LibraryThreads, EveryCallGetsItsOwnWords) {
    std::vector<library_result> alone;
    for (const std::string& amount_file : mixed_amount_files) alone.push_back(library_words(amount_file));

    constexpr int thread_count = 8;
    constexpr int calls = 100'000;
    constexpr int roundings[] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};
    constexpr size_t case_count = std::size(mixed_amount_files);
    std::latch ready(thread_count);
    std::atomic<int> differing{0};
    std::atomic<int> first_differing{-1};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < thread_count; ++thread) {
        threads.emplace_back([&, thread] {
            std::fesetround(roundings[thread % std::size(roundings)]);
            ready.arrive_and_wait();
            for (int call = 0; call < calls; ++call) {
                // Each thread walks the cases in an order of its own.
                const size_t index = (static_cast<size_t>(call) * (2 * thread + 1) + thread) % case_count;
                const library_result result = library_words(mixed_amount_files[index]);
                if (result.status == alone[index].status && result.line == alone[index].line) continue;
                ++differing;
                int none = -1;
                first_differing.compare_exchange_strong(none, static_cast<int>(index));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(differing.load(), 0) << "first with " << testing::PrintToString(mixed_amount_files[
        first_differing.load() < 0 ? 0 : first_differing.load()]);
}

}  // namespace
