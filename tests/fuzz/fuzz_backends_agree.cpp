// Any bytes as the amount file, read once with each extended arithmetic: the
// native and the integer readings must store the same double, bit
// for bit, or end in the same failure.

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "arithmetic/extended.h"
#include "tests/amount_file_reading.h"
#include "tests/arithmetic_switch.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

reading_result read_with(arithmetic_backend backend, std::string_view bytes) {
    selected_backend = backend;
    return read_amount_file(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzzing_in_scratch_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const reading_result native = read_with(arithmetic_backend::native, bytes);
    const reading_result integer = read_with(arithmetic_backend::integer, bytes);
    if (native.failure != integer.failure ||
        std::bit_cast<uint64_t>(native.amount) != std::bit_cast<uint64_t>(integer.amount)) {
        fprintf(stderr, "native: failure %d, amount %a; integer: failure %d, amount %a\n", native.failure,
                native.amount, integer.failure, integer.amount);
        abort();
    }
    return 0;
}
