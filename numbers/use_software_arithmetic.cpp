// The tool's extended arithmetic runs in software on MPFR: the build picks
// this file where long double is not the double-extended format.

#include "numbers/extended.h"
#include "numbers/extended_software.h"

void set_arithmetic_settings() { software_arithmetic::set_arithmetic_settings(); }

extended load(double value) { return software_arithmetic::load(value); }
extended load(float value) { return software_arithmetic::load(value); }
extended load_integer(uint64_t value) { return software_arithmetic::load_integer(value); }

extended operator+(extended a, extended b) { return software_arithmetic::add(a, b); }
extended operator-(extended a, extended b) { return software_arithmetic::subtract(a, b); }
extended operator*(extended a, extended b) { return software_arithmetic::multiply(a, b); }
extended operator/(extended a, extended b) { return software_arithmetic::divide(a, b); }

extended floor_value(extended x) { return software_arithmetic::floor_value(x); }
int16_t to_table_index(extended x) { return software_arithmetic::to_table_index(x); }
ordering compare_values(extended a, extended b) { return software_arithmetic::compare_values(a, b); }

double store_double(extended x) { return software_arithmetic::store_double(x); }
float store_single(extended x) { return software_arithmetic::store_single(x); }
