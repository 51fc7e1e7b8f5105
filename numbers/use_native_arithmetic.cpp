// The tool's extended arithmetic runs on the x87 unit: the build picks this
// file where long double is the double-extended format.

#include "numbers/extended.h"
#include "numbers/extended_native.h"

void set_arithmetic_settings() { native_arithmetic::set_arithmetic_settings(); }

extended load(double value) { return native_arithmetic::load(value); }
extended load(float value) { return native_arithmetic::load(value); }
extended load_integer(uint64_t value) { return native_arithmetic::load_integer(value); }

extended operator+(extended a, extended b) { return native_arithmetic::add(a, b); }
extended operator-(extended a, extended b) { return native_arithmetic::subtract(a, b); }
extended operator*(extended a, extended b) { return native_arithmetic::multiply(a, b); }
extended operator/(extended a, extended b) { return native_arithmetic::divide(a, b); }

extended floor_value(extended x) { return native_arithmetic::floor_value(x); }
int16_t to_table_index(extended x) { return native_arithmetic::to_table_index(x); }
ordering compare_values(extended a, extended b) { return native_arithmetic::compare_values(a, b); }

double store_double(extended x) { return native_arithmetic::store_double(x); }
float store_single(extended x) { return native_arithmetic::store_single(x); }
