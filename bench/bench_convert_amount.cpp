// Nanoseconds per conversion of convert_amount over the fixed spread of
// amounts.

#include <benchmark/benchmark.h>

#include "bench/amount_spread.h"
#include <cstdlib>

#include "arithmetic/extended.h"
#include "conversion/amount_words.h"
#include "conversion/group_words.h"

namespace {

// Cycles through the amounts, built before timing starts, and reuses one line_text, because
// convert_amount clears its length and overflow mark on each call.
void convert_amount_spread(benchmark::State& state) {
    set_arithmetic_settings();
    const std::vector<double> amounts = spread_of_amounts();
    line_text words{};
    size_t next = 0;
    for (auto _ : state) {
        const double amount = amounts[next];
        next = (next + 1) % amounts.size();
        // Each amount lies from 0 to below 10^12, so a refusal ends the run instead of being
        // timed.
        if (convert_amount(amount, words) != no_failure) std::abort();
        benchmark::DoNotOptimize(words.bytes);
    }
    state.SetLabel("ns per conversion");
}

}  // namespace

BENCHMARK(convert_amount_spread)->Name("convert_amount/" TALQUIRO_BACKEND);
