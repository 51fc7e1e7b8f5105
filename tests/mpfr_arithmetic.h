#pragma once
// For tests only: the extended arithmetic on MPFR, the reference that the
// integer arithmetic is held to where there is no x87 unit, and beside it
// where there is one. The operations are those of numbers/extended.h; a
// fault ends the run through arithmetic_fault_hook.

#include <cstdint>

#include "numbers/extended.h"

namespace mpfr_arithmetic {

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

}  // namespace mpfr_arithmetic
