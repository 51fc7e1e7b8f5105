// Nanoseconds per conversion of convert_amount, over a fixed spread of
// amounts: fixed texts, every number of groups, with and without cents.

#include <benchmark/benchmark.h>

#include <vector>

#include "conversion/amount_words.h"
#include "conversion/group_words.h"
#include "numbers/extended.h"

namespace {

// 256 amounts that repeat for every run: a fixed linear congruential stream
// picks the number of digits, the digits and the cents.
std::vector<double> spread_of_amounts() {
    std::vector<double> amounts = {0, 1, 100, 0.015, 21, 1234.56, 2000000.25, 1000000000, 999999999999.99};
    uint64_t state = 12345;
    while (amounts.size() < 256) {
        state = state * 6364136223846793005 + 1442695040888963407;
        const uint64_t digits = 1 + (state >> 33) % 12;
        uint64_t whole = 1;
        for (uint64_t i = 0; i < digits; ++i) whole *= 10;
        const uint64_t cents = (state & 1) != 0 ? (state >> 17) % 100 : 0;
        amounts.push_back(static_cast<double>((state >> 20) % whole * 100 + cents) / 100);
    }
    return amounts;
}

void convert_amount_spread(benchmark::State& state) {
    set_arithmetic_settings();
    init_word_tables();
    const std::vector<double> amounts = spread_of_amounts();
    size_t next = 0;
    for (auto _ : state) {
        amount = amounts[next];
        next = (next + 1) % amounts.size();
        convert_amount();
        benchmark::DoNotOptimize(result_text.data());
    }
    state.SetLabel("ns per conversion");
}

}  // namespace

BENCHMARK(convert_amount_spread)->Name("convert_amount/" TALQUIRO_BACKEND);
BENCHMARK_MAIN();
