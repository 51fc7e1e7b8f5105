// Nanoseconds per field of read_amount_field over the fixed spread of amount
// fields, each already in the buffer of channel 1: the reader without the
// read of its block.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "bench/amount_spread.h"
#include "conversion/amount_words.h"
#include "conversion/file_channel.h"
#include "numbers/amount_field.h"
#include "numbers/extended.h"

namespace {

// Channel 1 open on an empty amount file in a scratch directory, which is
// gone again when the benchmark ends.
void open_scratch_amount_file() {
    char directory[] = "/tmp/talquiro-bench-XXXXXX";
    if (mkdtemp(directory) == nullptr || chdir(directory) != 0) std::abort();
    const std::string path = std::string(directory) + "/MONTO.TXT";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) std::abort();
    std::fclose(file);
    open_channel(1, "MONTO.TXT", channel_mode::reading);
    unlink(path.c_str());
    if (chdir("/") != 0 || rmdir(directory) != 0) std::abort();
}

void read_amount_field_spread(benchmark::State& state) {
    set_arithmetic_settings();
    const std::vector<std::string> fields = spread_of_amount_fields();
    open_scratch_amount_file();
    file_channel& channel = reading_channel(1);
    size_t next = 0;
    for (auto _ : state) {
        // Each field ends with CR LF, so the reader never asks for a block.
        const std::string& field = fields[next];
        next = (next + 1) % fields.size();
        std::memcpy(channel.buffer, field.data(), field.size());
        channel.buffer_fill = static_cast<uint16_t>(field.size());
        channel.buffer_position = 0;
        channel.at_end = false;
        read_amount_field();
        benchmark::DoNotOptimize(amount);
    }
    close_channel(1);
    state.SetLabel("ns per field");
}

}  // namespace

BENCHMARK(read_amount_field_spread)->Name("read_amount_field/" TALQUIRO_BACKEND);
