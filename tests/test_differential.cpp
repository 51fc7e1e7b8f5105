// The integer arithmetic against MPFR and, where the build has one, the x87
// unit: operations on the edges of the format, random expressions over the
// whole extended range, and the whole conversion of random amounts must come
// out bit for bit the same on each. Every random case has a seed of its own;
// a case that differs is printed with it, in hex, and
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

#include "arithmetic/extended.h"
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
    bool operator==(const trace&) const = default;
    void add(extended x) {
        values.push_back(bits_of(x).significand);
        values.push_back(bits_of(x).sign_exponent);
    }
    void add(uint64_t value) { values.push_back(value); }
};

// One random expression: two operations on three operands, then a floor, a
// table index, a comparison or a store, on the arithmetic selected now.
// Drawing the case again from its seed gives the same operands on every backend.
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

// The backends of this build: the reference first, then the integer
// arithmetic, then the x87 unit where there is one.
std::vector<arithmetic_backend> backends() {
    std::vector<arithmetic_backend> present{arithmetic_backend::reference, arithmetic_backend::integer};
    if (native_backend_present) present.push_back(arithmetic_backend::native);
    return present;
}

const char* name_of(arithmetic_backend backend) {
    switch (backend) {
    case arithmetic_backend::native: return "native";
    case arithmetic_backend::integer: return "integer";
    case arithmetic_backend::reference: return "MPFR";
    }
    return "";
}

// The results of `evaluate` on every backend, or an empty text where they
// agree: otherwise each backend's results, one line each.
template <typename result, typename function>
std::string disagreement(function evaluate, std::string (*shown)(const result&)) {
    const std::vector<arithmetic_backend> present = backends();
    std::vector<result> results;
    for (arithmetic_backend backend : present) {
        selected_backend = backend;
        results.push_back(evaluate());
    }
    selected_backend = arithmetic_backend::integer;
    bool agree = true;
    for (const result& r : results) agree = agree && r == results.front();
    if (agree) return {};
    std::string text;
    for (size_t i = 0; i < present.size(); ++i) text += std::string("\n  ") + name_of(present[i]) + ": " + shown(results[i]);
    return text;
}

std::string shown_values(const trace& t) { return hex(t.values); }
std::string shown_words(const std::string& words) { return "\"" + words + "\""; }

// Values at the edges of the format, where the rounding, the subnormal
// grid, the overflow or a zero's sign changes, each as a significand and the
// sign with the biased exponent; every one is also taken with the other sign.
constexpr extended_bits edge_values[] = {
    {0, 0},                                            // zero
    {1, 0},                                            // the smallest subnormal
    {3, 0},                                            // two bits on the subnormal grid
    {0x4000000000000000, 0},                           // 2^-16383
    {0x7FFFFFFFFFFFFFFF, 0},                           // the largest subnormal
    {0x8000000000000000, 1},                           // the smallest normal
    {0x8000000000000001, 1},                           // just above it
    {0x8000000000000000, 0x3FFF},                      // 1
    {0x8000000000000001, 0x3FFF},                      // 1 + 2^-63, odd last place
    {0x8000000000000002, 0x3FFF},                      // 1 + 2^-62
    {0xFFFFFFFFFFFFFFFF, 0x3FFE},                      // 1 - 2^-64
    {0xFFFFFFFFFFFFFFFF, 0x3FFF},                      // 2 - 2^-63
    {0xC000000000000000, 0x3FFE},                      // 0.75
    {0x8000000000000000, 0x3FFE},                      // 0.5
    {0xC000000000000000, 0x3FFF},                      // 1.5
    {0xA000000000000000, 0x4002},                      // 10
    {0xC800000000000000, 0x4005},                      // 100
    {0xEE6B280000000000, 0x401C},                      // 10^9
    {0xAAAAAAAAAAAAAAAB, 0x3FFD},                      // 1/3 rounded up
    {0xFFFF000000000000, 0x400D},                      // 32767.5
    {0x8001000000000000, 0x400E},                      // 32768.5
    {0xFFFFFFFFFFFFF800, 0x43FE},                      // the largest double
    {0xFFFFFFFFFFFFFC00, 0x43FE},                      // it plus half its last place
    {0xFFFFFF0000000000, 0x407E},                      // the largest single
    {0xFFFFFF8000000000, 0x407E},                      // it plus half its last place
    {0x8000000000000000, 0x3C01},                      // the smallest normal double
    {0xFFFFFFFFFFFFF000, 0x3C00},                      // just below it
    {0x8000000000000000, 0x3BCC},                      // half the smallest subnormal double
    {0x8000000000000001, 0x3BCC},                      // just above it: a tie but for the last bit
    {0x8800000000000000, 0x3BD0},                      // 2^-1071 + 2^-1075: a tie on the subnormal double grid
    {0x8800000000000001, 0x3BD0},                      // just above it
    {0x8000000000000000, 0x3F81},                      // the smallest normal single
    {0x8000000000000000, 0x3F69},                      // half the smallest subnormal single
    {0x8000000000000001, 0x3F69},                      // just above it
    {0x8000000000000000, 0x403E},                      // 2^63
    {0xFFFFFFFFFFFFFFFF, 0x403D},                      // 2^63 - 1/2, the largest value with a fraction
    {0x8000000000000000, 0x7FFE},                      // 2^16383
    {0xFFFFFFFFFFFFFFFF, 0x7FFE},                      // the largest extended value
};

// Every pair of edge values through the four operations, and every edge
// value through floor, table index, comparison with zero and the stores:
// the cases whose result ends the run are left out, as in the random ones.
TEST(Differential, OperationsOnTheEdgesOfTheFormatAgree) {
    std::vector<extended> operands;
    for (const extended_bits& bits : edge_values) {
        operands.push_back(of_bits(bits));
        operands.push_back(of_bits({bits.significand, static_cast<uint16_t>(bits.sign_exponent ^ 0x8000)}));
    }
    int differing = 0;
    for (const extended a : operands) {
        for (const extended b : operands) {
            for (int op = 0; op < 4; ++op) {
                if (may_fault(static_cast<operation>(op), a, b)) continue;
                const std::string text = disagreement<trace>(
                    [&] {
                        trace t;
                        t.add(apply(static_cast<operation>(op), a, b));
                        t.add(static_cast<uint64_t>(compare_values(a, b) + 1));
                        return t;
                    },
                    shown_values);
                if (text.empty() || ++differing > reported_cases) continue;
                ADD_FAILURE() << std::hex << "{0x" << bits_of(a).significand << ", 0x" << bits_of(a).sign_exponent
                              << "} op " << op << " {0x" << bits_of(b).significand << ", 0x"
                              << bits_of(b).sign_exponent << "}" << text;
            }
        }
        const std::string text = disagreement<trace>(
            [&] {
                trace t;
                t.add(floor_value(a));
                if (!double_overflows(a)) t.add(bits_as<uint64_t>(store_double(a)));
                if (!single_overflows(a)) t.add(bits_as<uint32_t>(store_single(a)));
                if (!index_out_of_range(a)) t.add(static_cast<uint64_t>(to_table_index(a)));
                return t;
            },
            shown_values);
        if (text.empty() || ++differing > reported_cases) continue;
        ADD_FAILURE() << std::hex << "{0x" << bits_of(a).significand << ", 0x" << bits_of(a).sign_exponent << "}"
                      << text;
    }
    EXPECT_EQ(differing, 0);
}

TEST(Differential, ExpressionsAgreeBitForBit) {
    int differing = 0;
    for (uint64_t i = 0; i < case_count; ++i) {
        const uint64_t seed = first_seed + i;
        const std::string text = disagreement<trace>([&] { return evaluate_expression(seed, nullptr); }, shown_values);
        if (text.empty() || ++differing > reported_cases) continue;
        std::ostringstream description;
        description << std::hex;
        evaluate_expression(seed, &description);
        ADD_FAILURE() << "seed 0x" << std::hex << seed << ": " << description.str() << text;
    }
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
    int differing = 0;
    for (uint64_t i = 0; i < case_count; ++i) {
        const uint64_t seed = first_seed + i;
        uint64_t state = seed;
        const double value = random_amount(state);
        const std::string text = disagreement<std::string>([&] { return words_of(value); }, shown_words);
        if (text.empty() || ++differing > reported_cases) continue;
        ADD_FAILURE() << "seed 0x" << std::hex << seed << ": amount " << std::hexfloat << value << text;
    }
    EXPECT_EQ(differing, 0) << "of " << case_count << " amounts";
}

}  // namespace
