// The extended arithmetic on the x87 unit itself: every operation works on
// long double values under the arithmetic settings, and nothing is rounded
// to double or single before a store asks for it.

#include <bit>
#include <cfloat>
#include <cmath>
#include <fpu_control.h>

#include "numbers/extended_native.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MIN_EXP == -16381 && LDBL_MAX_EXP == 16384,
              "the native arithmetic needs the x87 long double");

namespace native_arithmetic {
namespace {

// The ten bytes of an extended value are those of a long double in memory,
// and the padding after them is padding in both.
static_assert(sizeof(extended) == sizeof(long double));

long double native(extended value) { return std::bit_cast<long double>(value); }

extended packed(long double value) { return std::bit_cast<extended>(value); }

// Every result passes here before it is used: the settings mask the faults,
// so a fault shows as a value that is not finite, and no operand ever is.
extended checked(long double result) {
    if (std::isnan(result)) arithmetic_fault_hook(arithmetic_fault::invalid_operation);
    if (std::isinf(result)) arithmetic_fault_hook(arithmetic_fault::overflow);
    return packed(result);
}

}  // namespace

void set_arithmetic_settings() {
    // 64-bit significand, to nearest, every fault masked and tested at the operation.
    fpu_control_t settings = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM |
                             _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(settings);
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
    if (divisor == 0 && dividend != 0) arithmetic_fault_hook(arithmetic_fault::division_by_zero);
    return checked(dividend / divisor);
}

extended floor_value(extended x) { return packed(std::floor(native(x))); }

int16_t to_table_index(extended x) {
    // rint rounds as the settings say: to nearest, ties to even.
    const long double whole = std::rint(native(x));
    if (!(whole >= -32768 && whole <= 32767)) arithmetic_fault_hook(arithmetic_fault::invalid_operation);
    return static_cast<int16_t>(whole);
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
    if (std::isinf(stored)) arithmetic_fault_hook(arithmetic_fault::overflow);
    return stored;
}

float store_single(extended x) {
    const float stored = static_cast<float>(native(x));
    if (std::isinf(stored)) arithmetic_fault_hook(arithmetic_fault::overflow);
    return stored;
}

}  // namespace native_arithmetic
