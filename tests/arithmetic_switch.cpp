// The public extended arithmetic, forwarded to the selected backend.

#include "numbers/extended.h"
#include "numbers/extended_native.h"
#include "numbers/extended_software.h"
#include "tests/arithmetic_switch.h"

arithmetic_backend selected_backend = arithmetic_backend::native;

namespace {
bool on_native() { return selected_backend == arithmetic_backend::native; }
}  // namespace

// Both backends are ready at every moment, whichever is selected later.
void set_arithmetic_settings() {
    native_arithmetic::set_arithmetic_settings();
    software_arithmetic::set_arithmetic_settings();
}

extended load(double value) { return on_native() ? native_arithmetic::load(value) : software_arithmetic::load(value); }
extended load(float value) { return on_native() ? native_arithmetic::load(value) : software_arithmetic::load(value); }
extended load_integer(uint64_t value) {
    return on_native() ? native_arithmetic::load_integer(value) : software_arithmetic::load_integer(value);
}

extended operator+(extended a, extended b) {
    return on_native() ? native_arithmetic::add(a, b) : software_arithmetic::add(a, b);
}
extended operator-(extended a, extended b) {
    return on_native() ? native_arithmetic::subtract(a, b) : software_arithmetic::subtract(a, b);
}
extended operator*(extended a, extended b) {
    return on_native() ? native_arithmetic::multiply(a, b) : software_arithmetic::multiply(a, b);
}
extended operator/(extended a, extended b) {
    return on_native() ? native_arithmetic::divide(a, b) : software_arithmetic::divide(a, b);
}

extended floor_value(extended x) {
    return on_native() ? native_arithmetic::floor_value(x) : software_arithmetic::floor_value(x);
}
int16_t to_table_index(extended x) {
    return on_native() ? native_arithmetic::to_table_index(x) : software_arithmetic::to_table_index(x);
}
ordering compare_values(extended a, extended b) {
    return on_native() ? native_arithmetic::compare_values(a, b) : software_arithmetic::compare_values(a, b);
}

double store_double(extended x) {
    return on_native() ? native_arithmetic::store_double(x) : software_arithmetic::store_double(x);
}
float store_single(extended x) {
    return on_native() ? native_arithmetic::store_single(x) : software_arithmetic::store_single(x);
}
