// The extended arithmetic on the x87 unit itself, where long double is the
// double-extended format.

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fpu_control.h>

#include "numbers/extended.h"

static_assert(LDBL_MANT_DIG == 64, "the native arithmetic needs the x87 long double");

namespace {

long double native(extended value) {
    long double result;
    std::memcpy(&result, &value, 10);
    return result;
}

extended packed(long double value) {
    extended result{};
    std::memcpy(&result, &value, 10);
    return result;
}

// Every result passes here before it is used: the settings mask the faults,
// so a fault shows as a value that is not finite.
extended checked(long double result, bool division_by_zero = false) {
    if (std::isnan(result)) arithmetic_fault_hook(arithmetic_fault::invalid_operation);
    if (std::isinf(result))
        arithmetic_fault_hook(division_by_zero ? arithmetic_fault::division_by_zero : arithmetic_fault::overflow);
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
extended load_integer(uint64_t value) { return packed(static_cast<long double>(value)); }

extended operator+(extended a, extended b) { return checked(native(a) + native(b)); }
extended operator-(extended a, extended b) { return checked(native(a) - native(b)); }
extended operator*(extended a, extended b) { return checked(native(a) * native(b)); }

extended operator/(extended a, extended b) {
    const long double divisor = native(b);
    return checked(native(a) / divisor, divisor == 0);
}

extended floor_value(extended x) { return packed(std::floor(native(x))); }

int16_t to_table_index(extended x) {
    // rint rounds by the settings: to nearest, ties to even.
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
