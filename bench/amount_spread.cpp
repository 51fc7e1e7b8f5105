#include "bench/amount_spread.h"

#include <cstdint>
#include <cstdio>

std::vector<double> spread_of_amounts() {
    std::vector<double> amounts = {0, 1, 100, 0.015, 21, 1234.56, 2000000.25, 1000000000, 999999999999.99};
    // A fixed linear congruential stream picks the number of digits, the
    // digits and the cents.
    uint64_t state = 12345;
    while (amounts.size() < 256) {
        state = state * 6364136223846793005 + 1442695040888963407;
        const uint64_t digits = 1 + (state >> 33) % 12;
        uint64_t whole = 1;
        for (uint64_t i = 0; i < digits; ++i) whole *= 10;
        const uint64_t cents = (state & 1) != 0 ? (state >> 17) % 100 : 0;
        amounts.push_back(static_cast<double>((state >> 20) % whole * 100 + cents) / 100);
    }
    return amounts;
}

std::vector<std::string> spread_of_amount_fields() {
    // Two decimals, the shortest form, an exponent form, a type mark.
    constexpr const char* forms[] = {"%.2f\r\n", "%.17g\r\n", "%.6E\r\n", "  %.2f#\r\n"};
    std::vector<std::string> fields;
    size_t form = 0;
    for (const double value : spread_of_amounts()) {
        char text[64];
        std::snprintf(text, sizeof text, forms[form], value);
        form = (form + 1) % std::size(forms);
        fields.emplace_back(text);
    }
    return fields;
}
