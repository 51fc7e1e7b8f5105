// The cost of one call of the library, talquiro_words, over the 256 amounts
// of every shape (bench/amount_spread.cpp), each as the amount file's field
// with its CR LF: on the x87 unit and on the integer arithmetic, each a
// shared library of its own loaded side by side; and beside them ICU's
// Spanish spell-out rules on the same amounts, the one other formatter of
// Spanish number words at hand. Prints the median over the amounts of each
// amount's time for a call, and the ratios.
//
// Usage: library_words LIBRARY...   each LIBRARY as NAME=PATH

#include <dlfcn.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/amount_spread.h"

namespace {

using words_function = int (*)(const void*, size_t, char*, size_t, size_t*);

constexpr int calls_per_round = 200;
constexpr int rounds = 15;

// The median over the amounts of the time of one call for each, in
// nanoseconds: each amount's time is its fastest round, which the machine's
// other work disturbed least.
template <typename call>
double median_call_ns(size_t amount_count, const call& one_call) {
    std::vector<double> times;
    for (size_t index = 0; index < amount_count; ++index) {
        double fastest = 1e300;
        for (int round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            for (int repeat = 0; repeat < calls_per_round; ++repeat) one_call(index);
            const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, took.count() / calls_per_round);
        }
        times.push_back(fastest);
    }
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

struct measured {
    std::string name;
    double ns;
};

}  // namespace

int main(int count, char** values) {
    const std::vector<std::string> fields = spread_of_amount_fields();
    const std::vector<double> amounts = spread_of_amounts();
    std::vector<measured> libraries;
    for (int at = 1; at < count; ++at) {
        const char* equals = std::strchr(values[at], '=');
        if (equals == nullptr) {
            std::fprintf(stderr, "usage: library_words NAME=LIBRARY...\n");
            return 2;
        }
        void* library = dlopen(equals + 1, RTLD_NOW | RTLD_LOCAL);
        const auto words = library ? reinterpret_cast<words_function>(dlsym(library, "talquiro_words")) : nullptr;
        if (words == nullptr) {
            std::fprintf(stderr, "library_words: %s\n", dlerror());
            return 1;
        }
        volatile size_t sink = 0;
        const double ns = median_call_ns(fields.size(), [&](size_t index) {
            char line[200];
            size_t length = 0;
            words(fields[index].data(), fields[index].size(), line, sizeof line, &length);
            sink = sink + length;
        });
        libraries.push_back({std::string(values[at], static_cast<size_t>(equals - values[at])), ns});
    }

    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat spell_out(icu::URBNF_SPELLOUT, icu::Locale("es"), status);
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "library_words: ICU has no Spanish spell-out rules: %s\n", u_errorName(status));
        return 1;
    }
    volatile int32_t sink = 0;
    const double icu_ns = median_call_ns(amounts.size(), [&](size_t index) {
        icu::UnicodeString text;
        spell_out.format(amounts[index], text);
        sink = sink + text.length();
    });

    std::printf("One call over the %zu amounts of every shape, median of each amount's fastest round of %d calls:\n",
                fields.size(), calls_per_round);
    for (const measured& library : libraries)
        std::printf("  talquiro_words, %-20s %8.0f ns    ICU to it %.2f\n", library.name.c_str(), library.ns,
                    icu_ns / library.ns);
    std::printf("  ICU spell-out, Spanish (es)          %8.0f ns\n", icu_ns);
    return 0;
}
