// Nanoseconds per field of read_amount_field over the fixed spread of amount
// fields, each already in the buffer of the source: the reader without the
// read of its block.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "amount/amount_field.h"
#include "arithmetic/extended.h"
#include "bench/amount_spread.h"

namespace {

void read_amount_field_spread(benchmark::State& state) {
    set_arithmetic_settings();
    const std::vector<std::string> fields = spread_of_amount_fields();
    uint8_t buffer[block_size];
    double amount = 0;
    size_t next = 0;
    for (auto _ : state) {
        // Each field ends with CR LF, so the reader never asks for a block.
        const std::string& field = fields[next];
        next = (next + 1) % fields.size();
        std::memcpy(buffer, field.data(), field.size());
        // A regular file's source: the field is in the buffer, so no bound is met.
        byte_source source = source_at_start(no_handle, buffer, false, 0);
        source.fill = static_cast<uint16_t>(field.size());
        if (read_amount_field(source, amount) != no_failure) std::abort();
        benchmark::DoNotOptimize(amount);
    }
    state.SetLabel("ns per field");
}

}  // namespace

BENCHMARK(read_amount_field_spread)->Name("read_amount_field/" TALQUIRO_BACKEND);
