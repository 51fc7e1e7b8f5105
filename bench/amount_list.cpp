// Prints the amounts of every in-process benchmark, one to a line, each as
// the shortest text that reads back as the same double, for the benchmarks
// of programs that are not C++ (bench/python_words.py).

#include <charconv>
#include <cstdio>

#include "bench/amount_spread.h"

int main() {
    for (const double amount : spread_of_amounts()) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, amount, std::chars_format::fixed).ptr;
        std::printf("%.*s\n", static_cast<int>(end - text), text);
    }
    return 0;
}
