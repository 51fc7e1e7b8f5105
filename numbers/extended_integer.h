#pragma once
// The extended arithmetic in plain integers, for every platform whose long
// double is not the x87 format. The operations are those of
// numbers/extended.h, on the bits of their values: the extended value as the
// x87 keeps it in memory, a double or a single as its bits. So this file
// holds no floating-point type at all and builds for a 16-bit target too;
// numbers/use_integer_arithmetic.cpp turns the bits into the values. A fault
// ends the run through arithmetic_fault_hook.

#include <cstdint>

#include "numbers/extended.h"

namespace integer_arithmetic {

void set_arithmetic_settings();

extended_bits load_double(uint64_t double_bits);
extended_bits load_single(uint32_t single_bits);
extended_bits load_integer(uint64_t value);

extended_bits add(extended_bits a, extended_bits b);
extended_bits subtract(extended_bits a, extended_bits b);
extended_bits multiply(extended_bits a, extended_bits b);
extended_bits divide(extended_bits a, extended_bits b);

extended_bits floor_value(extended_bits x);
int16_t to_table_index(extended_bits x);
ordering compare_values(extended_bits a, extended_bits b);

// The bits of the double or the single.
uint64_t store_double(extended_bits x);
uint32_t store_single(extended_bits x);

}  // namespace integer_arithmetic
