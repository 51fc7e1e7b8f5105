// Prints the 256 amounts of bench/amount_spread.cpp, one a line, each as the
// shortest decimal text that reads back as the same double, which is also
// the text a JavaScript number of that value converts to: the amounts of
// the benchmarks in other languages (bench/run-wasm, bench/run-python).

#include <charconv>
#include <cstdio>

#include "bench/amount_spread.h"

int main() {
    for (const double amount : spread_of_amounts()) {
        char text[64];
        const std::to_chars_result end = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed);
        std::fwrite(text, 1, static_cast<size_t>(end.ptr - text), stdout);
        std::fputc('\n', stdout);
    }
    return std::ferror(stdout) != 0 || std::fflush(stdout) != 0;
}
