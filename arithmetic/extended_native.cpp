// The extended arithmetic on the x87 unit itself: every operation works on
// long double values under the arithmetic settings, and nothing is rounded
// to double or single before a store asks for it.

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "arithmetic/extended_native.h"
#include "arithmetic/vector_unit.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MIN_EXP == -16381 && LDBL_MAX_EXP == 16384,
              "the native arithmetic needs the x87 long double");

namespace native_arithmetic {
namespace {

long double native(extended value) { return value.value; }

extended packed(long double value) { return {value}; }

// 2^63: from here up every extended value is whole, and below it adding 2^63
// of the same sign leaves a sum whose last place is 1.
constexpr long double whole_from = 0x1p63L;

// Requires |x| < 2^63. x rounded to a whole number as the settings round, to
// nearest, ties to even, without touching them: the sum drops the fraction.
long double nearest_whole(long double x) {
    const long double shift = x < 0 ? -whole_from : whole_from;
    return (x + shift) - shift;
}

// Every result passes here before it is used: the settings mask the faults,
// so a fault shows as a value that is not finite, which then goes on as it is.
extended checked(long double result) {
    if (std::isnan(result)) raise_arithmetic_fault(arithmetic_fault::invalid_operation);
    else if (std::isinf(result)) raise_arithmetic_fault(arithmetic_fault::exponent_overflow);
    return packed(result);
}

}  // namespace

void set_arithmetic_settings() {
    // The x87 control word: 64-bit significand (precision bits 8 and 9 set),
    // to nearest (rounding bits 10 and 11 clear), every fault masked (bits 0
    // to 5) and tested at the operation.
    constexpr uint16_t precision_64_bits = 0x0300;
    constexpr uint16_t to_nearest = 0x0000;
    constexpr uint16_t every_fault_masked = 0x003F;
    const uint16_t settings = precision_64_bits | to_nearest | every_fault_masked;
    __asm__ volatile("fldcw %0" : : "m"(settings));
    // The doubles that the compiler computes with beside the x87 unit.
    set_vector_unit_settings();
}

extended load(double value) { return packed(value); }
extended load(float value) { return packed(value); }
// Exact only at 64-bit precision: from 2^63 up the conversion adds 2^64.
extended load_integer(uint64_t value) { return packed(static_cast<long double>(value)); }

extended add(extended a, extended b) { return checked(native(a) + native(b)); }
extended subtract(extended a, extended b) { return checked(native(a) - native(b)); }
extended multiply(extended a, extended b) { return checked(native(a) * native(b)); }

extended divide(extended a, extended b) {
    const long double dividend = native(a);
    const long double divisor = native(b);
    // 0 / 0 has no value at all and is an invalid operation instead.
    if (divisor == 0 && dividend != 0) raise_arithmetic_fault(arithmetic_fault::zero_divisor);
    return checked(dividend / divisor);
}

// The library's floor changes the rounding setting around each call; this
// one rounds to nearest and steps down when that went up.
extended floor_value(extended x) {
    const long double value = native(x);
    if (!(std::fabs(value) < whole_from)) return x;
    const long double whole = nearest_whole(value);
    // A whole x keeps its own bits: minus zero stays minus zero.
    if (whole == value) return x;
    return packed(whole > value ? whole - 1 : whole);
}

int16_t to_table_index(extended x) {
    const long double value = native(x);
    const long double whole = std::fabs(value) < whole_from ? nearest_whole(value) : value;
    if (!(whole >= -32768 && whole <= 32767)) {
        raise_arithmetic_fault(arithmetic_fault::invalid_operation);
        return 0;
    }
    // Exact as a double, whose conversion to an integer needs no change of
    // the rounding setting as the x87 one does.
    return static_cast<int16_t>(static_cast<double>(whole));
}

ordering compare_values(extended a, extended b) {
    const long double left = native(a);
    const long double right = native(b);
    if (left < right) return less;
    if (left > right) return greater;
    return equal;
}

double store_double(extended x) {
    const double stored = static_cast<double>(native(x));
    if (std::isinf(stored)) raise_arithmetic_fault(arithmetic_fault::exponent_overflow);
    return stored;
}

float store_single(extended x) {
    const float stored = static_cast<float>(native(x));
    if (std::isinf(stored)) raise_arithmetic_fault(arithmetic_fault::exponent_overflow);
    return stored;
}

}  // namespace native_arithmetic
