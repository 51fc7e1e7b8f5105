// The scaling of N * 10^X against MPFR: N exact, then a product for each
// octal digit of |X|, lowest first, by 10^(d * 8^g) correctly rounded to 64
// bits, each product rounded to 64 bits; then failure 6 at 2^1024 - 2^970,
// or one rounding to a double with gradual underflow.

#include <bit>
#include <cstdint>  // before mpfr.h, which then declares its intmax_t forms
#include <cstdio>
#include <gtest/gtest.h>
#include <mpfr.h>
#include <random>
#include <string>

#include "amount/amount_field.h"

namespace {

constexpr int fields_per_run = 100000;

struct scaled_reference {
    bool out_of_range;
    double value;
};

scaled_reference reference_scaling(uint64_t digits, int exponent) {
    mpfr_t scaled;
    mpfr_t power;
    mpfr_t limit;
    mpfr_inits2(64, scaled, power, limit, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_uj(scaled, digits, MPFR_RNDN);  // exact: N < 2^64, also where a long has 32 bits
    int magnitude = exponent < 0 ? -exponent : exponent;
    for (int step = 1; magnitude != 0; step *= 8, magnitude /= 8) {
        if (magnitude % 8 == 0) continue;
        char decimal[16];
        snprintf(decimal, sizeof decimal, "1e%d", (exponent < 0 ? -1 : 1) * (magnitude % 8) * step);
        mpfr_set_str(power, decimal, 10, MPFR_RNDN);
        mpfr_mul(scaled, scaled, power, MPFR_RNDN);
    }
    mpfr_set_ui_2exp(limit, 1, 1024, MPFR_RNDN);
    mpfr_set_ui_2exp(power, 1, 970, MPFR_RNDN);
    mpfr_sub(limit, limit, power, MPFR_RNDN);
    const scaled_reference reference{mpfr_cmp(scaled, limit) >= 0, mpfr_get_d(scaled, MPFR_RNDN)};
    mpfr_clears(scaled, power, limit, static_cast<mpfr_ptr>(nullptr));
    return reference;
}

TEST(DecimalScaling, EighteenDigitsAtEveryExponentMatchMpfr) {
    std::mt19937_64 random(7340033);
    std::uniform_int_distribution<uint64_t> eighteen_digits(100000000000000000, 999999999999999999);
    std::uniform_int_distribution<int> any_exponent(-346, 314);
    int wrong = 0;
    for (int i = 0; i < fields_per_run && wrong < 10; ++i) {
        const uint64_t digits = eighteen_digits(random);
        const int exponent = any_exponent(random);
        // Written with all 18 digits before the point, the exponent is X itself.
        const std::string field = std::to_string(digits) + "E" + std::to_string(exponent);
        const scaled_reference expected = reference_scaling(digits, exponent);
        const number_result scanned = scan_number(field);
        const failure_code failure = scanned.failure;
        const double read = scanned.value;
        const bool agrees = expected.out_of_range
                                ? failure == 6
                                : failure == 0 && std::bit_cast<uint64_t>(read) == std::bit_cast<uint64_t>(expected.value);
        if (!agrees) {
            ++wrong;
            ADD_FAILURE() << field << ": failure " << failure << ", read " << std::hexfloat << read
                          << "; expected " << (expected.out_of_range ? "failure 6" : "") << expected.value;
        }
    }
}

}  // namespace
