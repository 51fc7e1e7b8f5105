// The native and the software arithmetic against each other: random
// expressions over the whole extended range, and the whole conversion of
// random amounts, must come out bit for bit the same on both. Every case has
// a seed of its own; a case that differs is printed with it, in hex, and
// TALQUIRO_DIFFERENTIAL_SEED=<seed> TALQUIRO_DIFFERENTIAL_CASES=1 runs it alone.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "numbers/extended.h"
#include "tests/arithmetic_switch.h"
#include "tests/random_stream.h"
#include "tests/words_of.h"

namespace {

uint64_t setting(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtoull(text, nullptr, 0) : fallback;
}

const uint64_t case_count = setting("TALQUIRO_DIFFERENTIAL_CASES", TALQUIRO_DIFFERENTIAL_CASES);
const uint64_t first_seed = setting("TALQUIRO_DIFFERENTIAL_SEED", 0x7A1C0D1FF0000000);
constexpr int reported_cases = 10;

template <typename to, typename from>
to bits_as(from value) {
    static_assert(sizeof(to) == sizeof(from));
    to result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// The exponent of the leading bit of a value that is not zero; zero counts
// as far below every other value.
int binary_exponent(extended value) {
    const extended_bits x = bits_of(value);
    const int field = x.sign_exponent & 0x7FFF;
    if (x.significand == 0) return -100000;
    if (field == 0) return 63 - std::countl_zero(x.significand) - 16445;
    return field - 16383;
}

bool negative(extended x) { return (bits_of(x).sign_exponent & 0x8000) != 0; }

double random_finite_double(uint64_t& state) {
    for (;;) {
        const double value = bits_as<double>(next_random(state));
        if (std::isfinite(value)) return value;
    }
}

float random_finite_single(uint64_t& state) {
    for (;;) {
        const float value = bits_as<float>(static_cast<uint32_t>(next_random(state)));
        if (std::isfinite(value)) return value;
    }
}

// An amount as the amount file writes it: up to twelve whole digits and up
// to four decimals, read by the library's correctly rounded conversion.
double random_decimal_amount(uint64_t& state) {
    std::string text = std::to_string(below(state, 1000000000000) >> below(state, 40));
    const uint64_t decimals = below(state, 5);
    if (decimals > 0) {
        text += '.';
        for (uint64_t i = 0; i < decimals; ++i) text += static_cast<char>('0' + below(state, 10));
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The constants of the conversion.
constexpr double constants[] = {0.5, 1, 10, 16, 20, 100, 1000, 1000000, 1000000000, 1e12};

// Operands from every region where the two arithmetics could part: the
// doubles and singles that variables hold, amounts, constants, and raw
// extended values from the subnormal ones to the largest.
extended random_operand(uint64_t& state) {
    const uint64_t sign = next_random(state) & 1 ? 0x8000 : 0;
    switch (below(state, 9)) {
    case 0: return load(random_finite_double(state));
    case 1: return load(random_finite_single(state));
    case 2: return load(random_decimal_amount(state));
    case 3: return load(constants[below(state, std::size(constants))]);
    case 4: return load(static_cast<double>(below(state, 2200)) / 2 - 100);
    case 5: return load_integer(next_random(state) >> below(state, 64));
    case 6: {
        // Anywhere in the normal range.
        const uint16_t field = static_cast<uint16_t>(1 + below(state, 0x7FFE));
        return of_bits({next_random(state) | 0x8000000000000000, static_cast<uint16_t>(sign | field)});
    }
    case 7: {
        // Subnormal, or normal close to the smallest normal value.
        const uint16_t field = static_cast<uint16_t>(below(state, 70));
        const uint64_t significand = next_random(state) >> below(state, 64);
        const uint64_t top = field == 0 ? 0 : 0x8000000000000000;
        return of_bits({field == 0 ? significand & 0x7FFFFFFFFFFFFFFF : significand | top,
                        static_cast<uint16_t>(sign | field)});
    }
    default: {
        // Near 1, with all 64 bits in use: the ties of the 64-bit rounding.
        const uint16_t field = static_cast<uint16_t>(16383 - 70 + below(state, 140));
        return of_bits({next_random(state) | 0x8000000000000000, static_cast<uint16_t>(sign | field)});
    }
    }
}

enum class operation : uint8_t { add, subtract, multiply, divide };

// Whether the exact result could round beyond the largest extended value, or
// divides by zero: such a case would end the run, so it is not drawn.
bool may_fault(operation op, extended a, extended b) {
    const int ea = binary_exponent(a);
    const int eb = binary_exponent(b);
    switch (op) {
    case operation::add:
    case operation::subtract: return std::max(ea, eb) >= 16383;
    case operation::multiply: return ea + eb >= 16382;
    case operation::divide: return bits_of(b).significand == 0 || ea - eb >= 16382;
    }
    return true;
}

extended apply(operation op, extended a, extended b) {
    switch (op) {
    case operation::add: return a + b;
    case operation::subtract: return a - b;
    case operation::multiply: return a * b;
    case operation::divide: return a / b;
    }
    return a;
}

// Stores that round beyond the destination's largest value end the run too.
bool double_overflows(extended x) {
    const int e = binary_exponent(x);
    return e > 1023 || (e == 1023 && bits_of(x).significand >= 0xFFFFFFFFFFFFF800);
}

bool single_overflows(extended x) {
    const int e = binary_exponent(x);
    return e > 127 || (e == 127 && bits_of(x).significand >= 0xFFFFFF8000000000);
}

bool index_out_of_range(extended x) {
    const int e = binary_exponent(x);
    return e > 14 || (e == 14 && !negative(x) && bits_of(x).significand >= 0xFFFF000000000000);
}

// Everything one expression produced, in order.
struct trace {
    std::vector<uint64_t> values;
    void add(extended x) {
        values.push_back(bits_of(x).significand);
        values.push_back(bits_of(x).sign_exponent);
    }
    void add(uint64_t value) { values.push_back(value); }
};

// One random expression: two operations on three operands, then a floor, a
// table index, a comparison or a store, on the arithmetic selected now.
// Drawing the case again from its seed gives the same operands on both.
trace evaluate_expression(uint64_t seed, std::ostringstream* description) {
    uint64_t state = seed;
    trace result;
    extended value = random_operand(state);
    if (description) *description << "operand {0x" << bits_of(value).significand << ", 0x" << bits_of(value).sign_exponent << "}";
    for (int step = 0; step < 2; ++step) {
        const auto op = static_cast<operation>(below(state, 4));
        const extended operand = random_operand(state);
        if (description)
            *description << " op " << int(op) << " {0x" << bits_of(operand).significand << ", 0x" << bits_of(operand).sign_exponent
                         << "}";
        if (may_fault(op, value, operand)) continue;
        value = apply(op, value, operand);
        result.add(value);
    }
    switch (below(state, 5)) {
    case 0: result.add(floor_value(value)); break;
    case 1:
        if (!double_overflows(value)) result.add(bits_as<uint64_t>(store_double(value)));
        break;
    case 2:
        if (!single_overflows(value)) result.add(bits_as<uint32_t>(store_single(value)));
        break;
    case 3: {
        // A large value gives way to a small one, so that the index is mostly in range.
        const extended index = binary_exponent(value) < 20 ? value : load(random_finite_double(state) * 0x1p-1000);
        if (!index_out_of_range(index)) result.add(static_cast<uint64_t>(to_table_index(index)));
        break;
    }
    default: result.add(static_cast<uint64_t>(compare_values(value, random_operand(state)) + 1)); break;
    }
    return result;
}

std::string hex(const std::vector<uint64_t>& values) {
    std::ostringstream text;
    text << std::hex;
    for (uint64_t value : values) text << " 0x" << value;
    return text.str();
}

TEST(Differential, ExpressionsAgreeBitForBit) {
    int differing = 0;
    for (uint64_t i = 0; i < case_count; ++i) {
        const uint64_t seed = first_seed + i;
        selected_backend = arithmetic_backend::native;
        const trace native = evaluate_expression(seed, nullptr);
        selected_backend = arithmetic_backend::software;
        const trace software = evaluate_expression(seed, nullptr);
        if (native.values == software.values) continue;
        if (++differing > reported_cases) continue;
        std::ostringstream description;
        description << std::hex;
        selected_backend = arithmetic_backend::native;
        evaluate_expression(seed, &description);
        ADD_FAILURE() << "seed 0x" << std::hex << seed << ": " << description.str() << "\n  native:  "
                      << hex(native.values) << "\n  software:" << hex(software.values);
    }
    selected_backend = arithmetic_backend::native;
    EXPECT_EQ(differing, 0) << "of " << case_count << " expressions";
}

// Amounts below 10^12: decimal texts, and doubles from the whole range.
double random_amount(uint64_t& state) {
    if (next_random(state) & 1) return random_decimal_amount(state);
    for (;;) {
        // Exponent fields 0 to 1062 reach up to 2^40, above 10^12.
        const uint64_t field = below(state, 1063);
        const double value = bits_as<double>(field << 52 | (next_random(state) >> 12));
        if (value < 1e12) return value;
    }
}


TEST(Differential, ConversionsAgreeWordForWord) {
    init_word_tables();
    int differing = 0;
    for (uint64_t i = 0; i < case_count; ++i) {
        const uint64_t seed = first_seed + i;
        uint64_t state = seed;
        const double value = random_amount(state);
        selected_backend = arithmetic_backend::native;
        const std::string native = words_of(value);
        selected_backend = arithmetic_backend::software;
        const std::string software = words_of(value);
        if (native == software) continue;
        if (++differing > reported_cases) continue;
        ADD_FAILURE() << "seed 0x" << std::hex << seed << ": amount " << std::hexfloat << value << "\n  native:   \""
                      << native << "\"\n  software: \"" << software << "\"";
    }
    selected_backend = arithmetic_backend::native;
    EXPECT_EQ(differing, 0) << "of " << case_count << " amounts";
}

}  // namespace
