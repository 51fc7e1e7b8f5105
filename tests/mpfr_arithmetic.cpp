// The reference extended arithmetic: MPFR at 64 bits of precision, with the
// exponent range of the double-extended format and its subnormal values.

#include <cassert>
#include <cfloat>
#include <cstdint>
// stdint.h first: mpfr.h declares its intmax_t functions only after it.
#include <mpfr.h>

#include "tests/mpfr_arithmetic.h"

namespace mpfr_arithmetic {
namespace {

constexpr mpfr_prec_t extended_precision = 64;
constexpr int extended_bias = 16383;
constexpr uint16_t sign_bit = 0x8000;
constexpr uint16_t exponent_field = 0x7FFF;

// A binary format's exponent range as MPFR counts it, with the significand in
// [1/2, 1): emax makes 2^emax the first value beyond the largest finite one,
// emin makes 2^(emin - 1) the smallest subnormal value.
struct format_range {
    mpfr_exp_t emin;
    mpfr_exp_t emax;
};
// Largest value just below 2^16384; smallest subnormal 2^-16445.
constexpr format_range extended_range{-16444, 16384};
// Largest value just below 2^1024; smallest subnormal 2^-1074.
constexpr format_range double_range{-1073, 1024};
// Largest value just below 2^128; smallest subnormal 2^-149.
constexpr format_range single_range{-148, 128};

// MPFR's exponent range is process-wide: an operation sets the one it rounds
// in and puts the previous one back when it is done.
format_range use_range(format_range range) {
    const format_range previous{mpfr_get_emin(), mpfr_get_emax()};
    mpfr_set_emin(range.emin);
    mpfr_set_emax(range.emax);
    return previous;
}

// The exact value of an extended operand.
void unpack(mpfr_ptr out, extended value) {
    const extended_bits x = bits_of(value);
    const bool negative = (x.sign_exponent & sign_bit) != 0;
    const int field = x.sign_exponent & exponent_field;
    assert(field != exponent_field);
    if (x.significand == 0) {
        mpfr_set_zero(out, negative ? -1 : 1);
        return;
    }
    // A subnormal value has the exponent of the smallest normal one.
    const long scale = (field == 0 ? 1 : field) - extended_bias - 63;
    mpfr_set_uj_2exp(out, x.significand, scale, MPFR_RNDN);
    if (negative) mpfr_neg(out, out, MPFR_RNDN);
}

// The extended value of a number that the format holds exactly.
extended pack(mpfr_srcptr value) {
    const uint16_t sign = mpfr_signbit(value) ? sign_bit : uint16_t{0};
    if (mpfr_zero_p(value)) return of_bits({0, sign});
    const mpfr_exp_t exponent = mpfr_get_exp(value);
    // From 2^-16382 up the significand carries the integer bit; below it the
    // value is a subnormal one, a multiple of 2^-16445.
    const long normal_field = exponent + extended_bias - 1;
    const bool normal = normal_field >= 1;
    const long field = normal ? normal_field : 0;
    const long shift = normal ? 64 - exponent : extended_bias + 62;
    MPFR_DECL_INIT(scaled, extended_precision);
    mpfr_mul_2si(scaled, value, shift, MPFR_RNDN);
    mpfr_abs(scaled, scaled, MPFR_RNDN);
    return of_bits({mpfr_get_uj(scaled, MPFR_RNDN), static_cast<uint16_t>(sign | field)});
}

// The result of an operation already rounded to 64 bits in the extended
// range, rounded again where it is subnormal; `ternary` tells which way the
// first rounding went, so that the two make one.
// A result that has no finite value raises its fault and goes on as zero.
extended finished(mpfr_ptr result, int ternary, format_range previous) {
    mpfr_subnormalize(result, ternary, MPFR_RNDN);
    if (mpfr_nan_p(result)) raise_arithmetic_fault(arithmetic_fault::invalid_operation);
    else if (mpfr_inf_p(result)) raise_arithmetic_fault(arithmetic_fault::exponent_overflow);
    if (!mpfr_number_p(result)) mpfr_set_zero(result, 1);
    const extended packed = pack(result);
    use_range(previous);
    return packed;
}

// x rounded once to the precision of `stored` within `range`, subnormal
// values included; an overflow when the rounded magnitude is beyond the
// largest value of that format, which goes on as zero.
void rounded_to(mpfr_ptr stored, extended x, format_range range) {
    const format_range previous = use_range(extended_range);
    MPFR_DECL_INIT(value, extended_precision);
    unpack(value, x);
    // Rounded first with the exponent unbounded for the destination, then
    // brought into its range and onto its subnormal grid; the ternary value
    // carried through makes the three steps one rounding.
    int ternary = mpfr_set(stored, value, MPFR_RNDN);
    use_range(range);
    ternary = mpfr_check_range(stored, ternary, MPFR_RNDN);
    mpfr_subnormalize(stored, ternary, MPFR_RNDN);
    use_range(previous);
    if (mpfr_inf_p(stored)) {
        raise_arithmetic_fault(arithmetic_fault::exponent_overflow);
        mpfr_set_zero(stored, 1);
    }
}

// One of MPFR's four operations on two extended operands, rounded to the
// extended format.
extended operated(int (*operation)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t), extended a, extended b) {
    const format_range previous = use_range(extended_range);
    MPFR_DECL_INIT(left, extended_precision);
    MPFR_DECL_INIT(right, extended_precision);
    MPFR_DECL_INIT(result, extended_precision);
    unpack(left, a);
    unpack(right, b);
    return finished(result, operation(result, left, right, MPFR_RNDN), previous);
}

}  // namespace

// MPFR has no settings of its own to establish: each operation sets its range.
void set_arithmetic_settings() {}

extended load(double value) {
    MPFR_DECL_INIT(exact, extended_precision);
    mpfr_set_d(exact, value, MPFR_RNDN);
    return pack(exact);
}

extended load(float value) {
    MPFR_DECL_INIT(exact, extended_precision);
    mpfr_set_flt(exact, value, MPFR_RNDN);
    return pack(exact);
}

extended load_integer(uint64_t value) {
    MPFR_DECL_INIT(exact, extended_precision);
    mpfr_set_uj(exact, value, MPFR_RNDN);
    return pack(exact);
}

extended add(extended a, extended b) { return operated(mpfr_add, a, b); }
extended subtract(extended a, extended b) { return operated(mpfr_sub, a, b); }
extended multiply(extended a, extended b) { return operated(mpfr_mul, a, b); }

extended divide(extended a, extended b) {
    // 0 / 0 has no value at all and is an invalid operation instead.
    if (bits_of(b).significand == 0 && bits_of(a).significand != 0)
        raise_arithmetic_fault(arithmetic_fault::zero_divisor);
    return operated(mpfr_div, a, b);
}

extended floor_value(extended x) {
    MPFR_DECL_INIT(value, extended_precision);
    unpack(value, x);
    // Exact: a whole number below 2^64 fits the 64-bit significand.
    mpfr_floor(value, value);
    return pack(value);
}

int16_t to_table_index(extended x) {
    MPFR_DECL_INIT(value, extended_precision);
    unpack(value, x);
    mpfr_roundeven(value, value);
    if (mpfr_cmp_si(value, -32768) < 0 || mpfr_cmp_si(value, 32767) > 0) {
        raise_arithmetic_fault(arithmetic_fault::invalid_operation);
        return 0;
    }
    return static_cast<int16_t>(mpfr_get_si(value, MPFR_RNDN));
}

ordering compare_values(extended a, extended b) {
    MPFR_DECL_INIT(left, extended_precision);
    MPFR_DECL_INIT(right, extended_precision);
    unpack(left, a);
    unpack(right, b);
    const int order = mpfr_cmp(left, right);
    if (order < 0) return less;
    if (order > 0) return greater;
    return equal;
}

double store_double(extended x) {
    MPFR_DECL_INIT(stored, DBL_MANT_DIG);
    rounded_to(stored, x, double_range);
    return mpfr_get_d(stored, MPFR_RNDN);
}

float store_single(extended x) {
    MPFR_DECL_INIT(stored, FLT_MANT_DIG);
    rounded_to(stored, x, single_range);
    return mpfr_get_flt(stored, MPFR_RNDN);
}

}  // namespace mpfr_arithmetic
