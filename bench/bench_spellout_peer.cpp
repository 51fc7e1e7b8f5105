// The general Spanish spell-out of ICU's rule-based number format, on the
// same amounts as convert_amount: the peer that the words are measured
// against.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include "bench/amount_spread.h"

namespace {

void spellout_peer_spread(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat format(icu::URBNF_SPELLOUT, icu::Locale("es"), status);
    if (U_FAILURE(status)) {
        state.SkipWithError("no Spanish spell-out rules");
        return;
    }
    const std::vector<double> amounts = spread_of_amounts();
    icu::UnicodeString words;
    size_t next = 0;
    for (auto _ : state) {
        words.remove();
        format.format(amounts[next], words);
        next = (next + 1) % amounts.size();
        benchmark::DoNotOptimize(words.getBuffer());
    }
    state.SetLabel("ns per number");
}

}  // namespace

BENCHMARK(spellout_peer_spread)->Name("spellout_peer/icu_es");
BENCHMARK_MAIN();
