// Fields that must read as the double nearest to their text, against glibc's
// correctly rounded strtod: whole numbers below 10^19 with at most 18
// significant digits, and numbers below 2^51 with at most two decimals,
// written without exponent.

#include <bit>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "amount/amount_field.h"

namespace {

constexpr int fields_per_run = 100000;
constexpr uint64_t below_2_to_51 = uint64_t{1} << 51;

std::string random_digits(std::mt19937_64& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// A leading sign or leading zeros now and then; they change nothing.
std::string random_prefix(std::mt19937_64& random) {
    switch (random() % 8) {
    case 0: return "-";
    case 1: return "+";
    case 2: return std::string(static_cast<size_t>(random() % 20), '0');
    default: return "";
    }
}

std::string whole_number(std::mt19937_64& random) {
    const int count = 1 + static_cast<int>(random() % 18);
    std::string field = random_prefix(random);
    field += static_cast<char>('1' + random() % 9);
    field += random_digits(random, count - 1);
    // A 19th digit 0: the scaling multiplies by 10, still exactly.
    if (count == 18 && random() % 2 == 0) field += '0';
    return field;
}

std::string with_two_decimals_at_most(std::mt19937_64& random) {
    // Spread over every length of the whole part, not just the longest.
    const int count = 1 + static_cast<int>(random() % 16);
    uint64_t whole = random() % 10;
    for (int i = 1; i < count; ++i) whole = whole * 10 + random() % 10;
    whole %= below_2_to_51;
    std::string field = random_prefix(random);
    field += std::to_string(whole);
    const int decimals = static_cast<int>(random() % 3);
    if (decimals > 0 || random() % 4 == 0) {
        field += '.';
        field += random_digits(random, decimals);
    }
    return field;
}

TEST(DecimalProperty, FieldsReadAsTheNearestDouble) {
    std::mt19937_64 random(20240611);
    int wrong = 0;
    for (int i = 0; i < fields_per_run && wrong < 10; ++i) {
        const std::string field = i % 2 == 0 ? whole_number(random) : with_two_decimals_at_most(random);
        const double nearest = std::strtod(field.c_str(), nullptr);
        const double read = scan_number(field).value;
        // The reader gives plus zero for every spelling of zero.
        const uint64_t expected = nearest == 0 ? 0 : std::bit_cast<uint64_t>(nearest);
        if (std::bit_cast<uint64_t>(read) != expected) {
            ++wrong;
            ADD_FAILURE() << field << ": read " << std::hexfloat << read << ", nearest " << nearest;
        }
    }
}

}  // namespace
