// The extended arithmetic in plain integers: the x87 double-extended format
// taken apart into sign, exponent and significand, every exact result formed
// in 128 bits and rounded once, to nearest, ties to even, by the one rounding
// routine of its destination format. Only 32- and 64-bit integer operations
// that a compiler expands inline on every target take part: the products are
// built from 32-bit halves and the quotients from divisions by 32 bits
// (arithmetic/word_division.h) or one bit at a time, so that no run-time helper
// and no floating-point unit is needed.

#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>

#include "arithmetic/extended_integer.h"
#include "arithmetic/operation_inlining.h"
#include "arithmetic/vector_unit.h"
#include "arithmetic/word_division.h"

namespace integer_bits {
namespace {

constexpr uint16_t sign_bit = 0x8000;
constexpr uint16_t exponent_field = 0x7FFF;
constexpr int32_t extended_bias = 16383;
constexpr uint64_t top_bit = 0x8000000000000000;

// A binary format as the rounding sees it: the bits of its significand,
// integer bit included, and the exponents of its smallest normal and its
// largest values; the largest is also the bias of its exponent field.
struct binary_format {
    int precision;
    int32_t min_exponent;
    int32_t max_exponent;
};
constexpr binary_format extended_format{64, -16382, 16383};
constexpr binary_format double_format{53, -1022, 1023};
constexpr binary_format single_format{24, -126, 127};

// A value that is not zero, taken apart: its magnitude is
// significand × 2^(exponent - 63), with the top bit of the significand set.
struct unpacked {
    uint64_t significand;
    int32_t exponent;
    bool negative;
};

// 128 bits: high × 2^64 + low. Where it holds the bits of a result, a set
// lowest bit of low may also stand for bits that lie below it (they were
// jammed into it), which is all the rounding needs to know of them.
struct wide {
    uint64_t high;
    uint64_t low;
};

// A value rounded to a format: its significand as an integer of at most
// `precision` bits and the exponent field that goes with it, 0 for a
// subnormal value or zero.
struct rounded {
    uint64_t significand;
    int32_t field;
};

bool is_zero(extended_bits x) { return x.significand == 0; }
bool is_negative(extended_bits x) { return (x.sign_exponent & sign_bit) != 0; }

extended_bits signed_zero(bool negative) { return {0, negative ? sign_bit : uint16_t{0}}; }

// Requires a value that is not zero. A subnormal value has the exponent of
// the smallest normal one and no integer bit; it is normalised here.
unpacked unpack(extended_bits x) {
    const int32_t field = x.sign_exponent & exponent_field;
    assert(x.significand != 0 && field != exponent_field);
    assert(field == 0 || (x.significand & top_bit) != 0);
    if (field == 0) {
        const int shift = std::countl_zero(x.significand);
        return {x.significand << shift, extended_format.min_exponent - shift, is_negative(x)};
    }
    return {x.significand, field - extended_bias, is_negative(x)};
}

// The extended value of a normal number that the format holds exactly.
extended_bits packed_normal(bool negative, int32_t exponent, uint64_t significand) {
    const uint16_t sign = negative ? sign_bit : uint16_t{0};
    return {significand, static_cast<uint16_t>(sign | static_cast<uint16_t>(exponent + extended_bias))};
}

// x shifted right by `count` bits (count >= 0), every bit shifted out
// jammed into the lowest one.
wide shifted_right_jamming(wide x, int32_t count) {
    if (count == 0) return x;
    if (count < 64) {
        const int left = 64 - static_cast<int>(count);
        const uint64_t lost = x.low << left;
        return {x.high >> count, x.high << left | x.low >> count | (lost != 0 ? 1u : 0u)};
    }
    if (count < 128) {
        const int right = static_cast<int>(count) - 64;
        const uint64_t lost = x.low | (right == 0 ? 0 : x.high << (64 - right));
        return {0, x.high >> right | (lost != 0 ? 1u : 0u)};
    }
    return {0, (x.high | x.low) != 0 ? 1u : 0u};
}

// The one rounding: requires x not zero, its magnitude x × 2^(exponent - 127).
// Returns it rounded to nearest, ties to even, to the precision of the format
// and onto its subnormal grid below its smallest normal value, in one step;
// where the rounded magnitude is beyond its largest value, raises an
// overflow and returns zero. The format is a constant of each call, so that
// its shifts are too. Out of line: only the results that lie beyond the
// extended format's normal range and the stores that the format does not
// hold exactly come here, and the operations stay short without it.
template <const binary_format& format>
[[gnu::noinline]] rounded round_to(int32_t exponent, wide x) {
    assert((x.high | x.low) != 0);
    if (x.high == 0) {
        x = {x.low, 0};
        exponent -= 64;
    }
    const int lead = std::countl_zero(x.high);
    if (lead != 0) {
        x = {x.high << lead | x.low >> (64 - lead), x.low << lead};
        exponent -= lead;
    }
    // Below the smallest normal value the last place stays that of the
    // smallest normal one.
    if (exponent < format.min_exponent) {
        x = shifted_right_jamming(x, format.min_exponent - exponent);
        exponent = format.min_exponent;
    }
    // The bits kept, and those dropped with the first of them on top.
    constexpr int precision = format.precision;
    uint64_t kept = x.high;
    uint64_t dropped = x.low;
    if constexpr (precision < 64) {
        kept = x.high >> (64 - precision);
        dropped = x.high << precision | (x.low != 0 ? 1u : 0u);
    }
    uint64_t significand = kept;
    if (dropped > top_bit || (dropped == top_bit && (kept & 1) != 0)) {
        constexpr uint64_t all_ones = ~uint64_t{0} >> (64 - precision);
        // A carry out of the last kept bit gives the next power of two.
        if (kept == all_ones) {
            significand = uint64_t{1} << (precision - 1);
            ++exponent;
        } else {
            ++significand;
        }
    }
    if (exponent > format.max_exponent) {
        raise_arithmetic_fault(arithmetic_fault::exponent_overflow);
        return {0, 0};
    }
    const bool normal = (significand >> (precision - 1)) != 0;
    return {significand, normal ? exponent + format.max_exponent : 0};
}

// The result of an operation: sign, and the exact magnitude as for
// round_to, with its leading one on top of x, as a product moved up by one
// place, a quotient and a sum have it. In the normal range the last place
// is that of the high word's lowest bit and the low word is what rounding
// drops; the other results take round_to. Inlined into each operation, so
// that its result is made where it is rounded and not copied to a call.
[[gnu::always_inline]] inline extended_bits rounded_extended(bool negative, int32_t exponent, wide x) {
    assert((x.high & top_bit) != 0);
    if (exponent >= extended_format.min_exponent && exponent < extended_format.max_exponent) {
        uint64_t significand = x.high;
        if (x.low > top_bit || (x.low == top_bit && (significand & 1) != 0)) {
            // A carry out of the last bit gives the next power of two.
            if (++significand == 0) {
                significand = top_bit;
                ++exponent;
            }
        }
        return packed_normal(negative, exponent, significand);
    }
    const rounded r = round_to<extended_format>(exponent, x);
    const uint16_t sign = negative ? sign_bit : uint16_t{0};
    return {r.significand, static_cast<uint16_t>(sign | static_cast<uint16_t>(r.field))};
}

// The same of a difference, whose leading one may lie anywhere; requires x
// not zero.
extended_bits rounded_difference(bool negative, int32_t exponent, wide x) {
    if (x.high == 0) {
        x = {x.low, 0};
        exponent -= 64;
    }
    const int lead = std::countl_zero(x.high);
    if (lead != 0) {
        x = {x.high << lead | x.low >> (64 - lead), x.low << lead};
        exponent -= lead;
    }
    return rounded_extended(negative, exponent, x);
}

// The bits of x stored as a double or a single, rounded once to its format:
// the sign at bit `sign_position`, then the exponent field, then the
// fraction without its integer bit.
template <const binary_format& format, int sign_position>
uint64_t rounded_binary(extended_bits x) {
    const uint64_t sign = is_negative(x) ? uint64_t{1} << sign_position : 0;
    if (is_zero(x)) return sign;
    constexpr int fraction_bits = format.precision - 1;
    constexpr uint64_t fraction_mask = (uint64_t{1} << fraction_bits) - 1;
    // A normal value of the format whose significand it holds whole, as
    // most of the conversion's stores are, is stored as it is.
    constexpr uint64_t below_precision = (uint64_t{1} << (64 - format.precision)) - 1;
    const int32_t field = (x.sign_exponent & exponent_field) - extended_bias + format.max_exponent;
    if ((x.significand & below_precision) == 0 && field >= 1 && field <= 2 * format.max_exponent)
        return sign | static_cast<uint64_t>(field) << fraction_bits |
               (x.significand >> (64 - format.precision) & fraction_mask);
    const unpacked u = unpack(x);
    const rounded r = round_to<format>(u.exponent, {u.significand, 0});
    return sign | static_cast<uint64_t>(r.field) << fraction_bits | (r.significand & fraction_mask);
}

// The 128-bit product of two 64-bit numbers, from four of 32 by 32 bits, or
// from two where either has 32 significant bits at most, as the
// conversion's constants and its whole numbers below 2^32 have.
wide product(uint64_t a, uint64_t b) {
    if (static_cast<uint32_t>(a) == 0) std::swap(a, b);
    const uint64_t a_low = static_cast<uint32_t>(a);
    const uint64_t a_high = a >> 32;
    const uint64_t b_low = static_cast<uint32_t>(b);
    const uint64_t b_high = b >> 32;
    const uint64_t low_high = a_low * b_high;
    const uint64_t high_high = a_high * b_high;
    if (b_low == 0)
        return {high_high + (low_high >> 32), low_high << 32};
    const uint64_t low_low = a_low * b_low;
    const uint64_t high_low = a_high * b_low;
    // Below 3 × 2^32: no carry is lost.
    const uint64_t middle = (low_low >> 32) + static_cast<uint32_t>(low_high) + static_cast<uint32_t>(high_low);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
            middle << 32 | static_cast<uint32_t>(low_low)};
}

// Requires a and b not zero, of which |a| >= |b|. The sum of the
// magnitudes, or their difference when `opposite`, rounded, with a's sign.
extended_bits added(unpacked a, unpacked b, bool opposite) {
    const wide addend = shifted_right_jamming({b.significand, 0}, a.exponent - b.exponent);
    if (!opposite) {
        const uint64_t low = addend.low;
        const uint64_t high = a.significand + addend.high;
        // The carry out of 2^64 becomes the top bit, one place higher.
        if (high < a.significand)
            return rounded_extended(a.negative, a.exponent + 1,
                                    {top_bit | high >> 1, (high << 63) | (low >> 1) | (low & 1)});
        return rounded_extended(a.negative, a.exponent, {high, low});
    }
    const uint64_t low = 0 - addend.low;
    const uint64_t high = a.significand - addend.high - (addend.low != 0 ? 1u : 0u);
    // Equal magnitudes cancel to plus zero, rounding to nearest.
    if ((high | low) == 0) return signed_zero(false);
    return rounded_difference(a.negative, a.exponent, {high, low});
}

// |a| below |b|: the exponents first, since both are normalised.
bool smaller_magnitude(const unpacked& a, const unpacked& b) {
    return a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand);
}

// Requires n and divisor_top with their top bits set. The quotient n / d of
// the divisor d = divisor_top × 2^32, from two divisions by divisor_top: 64
// bits from its leading one, then the next bit on top of the low word and
// the remainder jammed below it, as long_quotient gives it: the leading one
// is that of 2^0, or of 2^-1 where n < d.
wide short_quotient(uint64_t n, uint32_t divisor_top) {
    uint32_t remainder = 0;
    // From 2^31 up to 2^33: with the next 32 bits, n × 2^32 / divisor_top
    // has 65 bits where n >= d, 64 where n < d. The words are put together
    // in 32-bit halves, which a 16-bit or 32-bit target shifts for nothing.
    const uint64_t first = divided_long(n, divisor_top, remainder);
    const uint32_t low = static_cast<uint32_t>(first);
    const uint32_t second = divided_word(remainder, 0, divisor_top);
    if ((first >> 32) != 0)
        return {static_cast<uint64_t>(0x80000000 | low >> 1) << 32 | (low << 31 | second >> 1),
                static_cast<uint64_t>(second & 1) << 63 | (remainder != 0 ? 1u : 0u)};
    // The next bit: whether the remainder is half the divisor or more, that
    // is no less than what it lacks of the divisor; and the rest of it.
    const uint32_t lacking = divisor_top - remainder;
    const bool next = remainder >= lacking;
    const bool rest = next ? remainder != lacking : remainder != 0;
    return {static_cast<uint64_t>(low) << 32 | second, (next ? top_bit : 0) | (rest ? 1u : 0u)};
}

// Requires n and d with their top bits set. The quotient n / d, one bit at
// a time: 64 bits from its leading one, then the next bit on top of the low
// word and the remainder jammed below it. The leading one is that of 2^0,
// or of 2^-1 where n < d.
wide long_quotient(uint64_t n, uint64_t d) {
    const bool below_one = n < d;
    uint64_t remainder = below_one ? n : n - d;
    uint64_t quotient = below_one ? 0 : 1;
    bool next = false;
    for (int step = below_one ? 0 : 1; step <= 64; ++step) {
        // remainder < d: doubled it may need 65 bits, the carry.
        const bool carry = (remainder & top_bit) != 0;
        remainder <<= 1;
        next = carry || remainder >= d;
        if (next) remainder -= d;
        if (step < 64) quotient = quotient << 1 | (next ? 1u : 0u);
    }
    return {quotient, (next ? top_bit : 0) | (remainder != 0 ? 1u : 0u)};
}

// A table index outside -32768 to 32767: an invalid operation, which goes on
// as 0.
int16_t index_out_of_range() {
    raise_arithmetic_fault(arithmetic_fault::invalid_operation);
    return 0;
}

}  // namespace

// The integer arithmetic has no settings of its own: every operation rounds
// as they say. The doubles that the compiler computes with around it follow
// the processor's settings for them.
void set_arithmetic_settings() { set_vector_unit_settings(); }

extended_bits load_double(uint64_t double_bits) { return extended_of_double(double_bits); }

extended_bits load_single(uint32_t single_bits) { return extended_of_single(single_bits); }

extended_bits load_integer(uint64_t value) {
    if (value == 0) return signed_zero(false);
    const int lead = std::countl_zero(value);
    return packed_normal(false, 63 - lead, value << lead);
}

// The three long operations stay out of line where the build says so
// (arithmetic/operation_inlining.h).
TALQUIRO_LONG_OPERATION extended_bits add(extended_bits a, extended_bits b) {
    // A zero adds nothing; two zeros are minus zero only when both are.
    if (is_zero(b)) return is_zero(a) ? signed_zero(is_negative(a) && is_negative(b)) : a;
    if (is_zero(a)) return b;
    unpacked larger = unpack(a);
    unpacked smaller = unpack(b);
    const bool opposite = larger.negative != smaller.negative;
    if (smaller_magnitude(larger, smaller)) std::swap(larger, smaller);
    return added(larger, smaller, opposite);
}

extended_bits subtract(extended_bits a, extended_bits b) {
    b.sign_exponent ^= sign_bit;
    return add(a, b);
}

TALQUIRO_LONG_OPERATION extended_bits multiply(extended_bits a, extended_bits b) {
    const bool negative = is_negative(a) != is_negative(b);
    if (is_zero(a) || is_zero(b)) return signed_zero(negative);
    const unpacked left = unpack(a);
    const unpacked right = unpack(b);
    wide x = product(left.significand, right.significand);
    int32_t exponent = left.exponent + right.exponent + 1;
    // Two significands of 64 bits give a leading one at bit 127 or 126:
    // moved to the top here, by a shift of one.
    if ((x.high & top_bit) == 0) {
        x = {x.high << 1 | x.low >> 63, x.low << 1};
        --exponent;
    }
    return rounded_extended(negative, exponent, x);
}

TALQUIRO_LONG_OPERATION extended_bits divide(extended_bits a, extended_bits b) {
    const bool negative = is_negative(a) != is_negative(b);
    if (is_zero(b)) {
        // 0 / 0 has no value at all and is an invalid operation instead;
        // either goes on as zero.
        raise_arithmetic_fault(is_zero(a) ? arithmetic_fault::invalid_operation : arithmetic_fault::zero_divisor);
        return signed_zero(negative);
    }
    if (is_zero(a)) return signed_zero(negative);
    const unpacked dividend = unpack(a);
    const unpacked divisor = unpack(b);
    const int32_t exponent = dividend.exponent - divisor.exponent;
    const bool below_one = dividend.significand < divisor.significand;
    // The divisors of the conversion have few significant bits: 10, 100,
    // 1000, 10^6, 10^9 and every single at most 32, which take two
    // divisions by 32 bits.
    const wide quotient = static_cast<uint32_t>(divisor.significand) == 0
                              ? short_quotient(dividend.significand, static_cast<uint32_t>(divisor.significand >> 32))
                              : long_quotient(dividend.significand, divisor.significand);
    return rounded_extended(negative, below_one ? exponent - 1 : exponent, quotient);
}

extended_bits floor_value(extended_bits x) {
    if (is_zero(x)) return x;
    const unpacked u = unpack(x);
    // From 2^63 up every value is whole.
    if (u.exponent >= 63) return x;
    if (u.exponent < 0) return u.negative ? packed_normal(true, 0, top_bit) : signed_zero(false);
    // Below 2^31, as every value the conversion floors, the whole part lies
    // in the high word: the same steps in 32-bit words.
    if (u.exponent < 31) {
        const uint32_t high = static_cast<uint32_t>(u.significand >> 32);
        const uint32_t high_fraction = ~uint32_t{0} >> (u.exponent + 1);
        if ((high & high_fraction) == 0 && static_cast<uint32_t>(u.significand) == 0) return x;
        const uint32_t whole = high & ~high_fraction;
        if (!u.negative) return packed_normal(false, u.exponent, static_cast<uint64_t>(whole) << 32);
        const uint32_t next = whole + (high_fraction + 1);
        if (next == 0) return packed_normal(true, u.exponent + 1, top_bit);
        return packed_normal(true, u.exponent, static_cast<uint64_t>(next) << 32);
    }
    const uint64_t fraction_mask = ~uint64_t{0} >> (u.exponent + 1);
    // A whole x keeps its own bits: minus zero stays minus zero.
    if ((u.significand & fraction_mask) == 0) return x;
    const uint64_t whole = u.significand & ~fraction_mask;
    if (!u.negative) return packed_normal(false, u.exponent, whole);
    // One more in magnitude; from all ones the next power of two.
    const uint64_t next = whole + (fraction_mask + 1);
    if (next == 0) return packed_normal(true, u.exponent + 1, top_bit);
    return packed_normal(true, u.exponent, next);
}

int16_t to_table_index(extended_bits x) {
    if (is_zero(x)) return 0;
    const unpacked u = unpack(x);
    // From 2^16 up the magnitude is beyond the range, whatever rounding does.
    if (u.exponent >= 16) return index_out_of_range();
    uint32_t magnitude = 0;
    if (u.exponent >= 0) {
        // Below 2^16 the whole part lies in the high word: the whole part,
        // the fraction's first 32 bits with its half on top, and whether
        // any of it follows in the low word.
        const uint32_t high = static_cast<uint32_t>(u.significand >> 32);
        const uint32_t whole = high >> (31 - u.exponent);
        const uint32_t fraction = high << (u.exponent + 1);
        constexpr uint32_t half = 0x80000000;
        const bool beyond_half = fraction > half || (fraction == half && static_cast<uint32_t>(u.significand) != 0);
        const bool up = beyond_half || (fraction == half && (whole & 1) != 0);
        magnitude = whole + (up ? 1u : 0u);
    } else if (u.exponent == -1) {
        // From 1/2 up to 1: 1, but 1/2 itself is a tie to the even 0.
        magnitude = u.significand != top_bit ? 1 : 0;
    }
    if (magnitude > (u.negative ? 32768u : 32767u)) return index_out_of_range();
    const int32_t index = u.negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
    return static_cast<int16_t>(index);
}

ordering compare_values(extended_bits a, extended_bits b) {
    if (is_zero(a) && is_zero(b)) return equal;
    if (is_negative(a) != is_negative(b)) return is_negative(a) ? less : greater;
    // The exponent field, then the significand, order the magnitudes: a
    // subnormal value has field 0 and no integer bit.
    const uint16_t field_a = a.sign_exponent & exponent_field;
    const uint16_t field_b = b.sign_exponent & exponent_field;
    if (field_a == field_b && a.significand == b.significand) return equal;
    const bool a_smaller = field_a < field_b || (field_a == field_b && a.significand < b.significand);
    return a_smaller != is_negative(a) ? less : greater;
}

uint64_t store_double(extended_bits x) { return rounded_binary<double_format, 63>(x); }

uint32_t store_single(extended_bits x) { return static_cast<uint32_t>(rounded_binary<single_format, 31>(x)); }

}  // namespace integer_bits
