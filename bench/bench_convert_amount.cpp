// Nanoseconds per conversion of convert_amount over the fixed spread of
// amounts, with the word tables filled once.

#include <benchmark/benchmark.h>

#include "bench/amount_spread.h"
#include "conversion/amount_words.h"
#include "conversion/group_words.h"
#include "numbers/extended.h"

namespace {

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
