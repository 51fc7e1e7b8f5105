#pragma once
// The extended arithmetic on the x87 unit itself, where long double is the
// double-extended format. The operations are those of numbers/extended.h;
// each fault is raised through raise_arithmetic_fault.

#include <cstdint>

#include "numbers/extended.h"

namespace native_arithmetic {

void set_arithmetic_settings();

extended load(double value);
extended load(float value);
extended load_integer(uint64_t value);

extended add(extended a, extended b);
extended subtract(extended a, extended b);
extended multiply(extended a, extended b);
extended divide(extended a, extended b);

extended floor_value(extended x);
int16_t to_table_index(extended x);
ordering compare_values(extended a, extended b);

double store_double(extended x);
float store_single(extended x);

}  // namespace native_arithmetic
