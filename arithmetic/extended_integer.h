#pragma once
// The extended arithmetic in plain integers, that of every platform whose program does not run on the x87 unit.
//
// integer_bits holds the operations of arithmetic/extended_operations.h on the
// bits of their values: the extended value as the x87 keeps it in memory, a
// double or a single as its bits. arithmetic/extended_integer.cpp, which
// defines them, holds no floating-point type at all and builds for a 16-bit
// target too. Each fault is raised through raise_arithmetic_fault, and the
// operation goes on with zero.
//
// integer_arithmetic holds the same operations on the values themselves, as
// the list declares them: arithmetic/extended_integer_values.cpp, the one place
// where the values become their bits and the bits values again.

#include <cstdint>

#include "arithmetic/extended.h"

namespace integer_bits {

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

}  // namespace integer_bits

namespace integer_arithmetic {
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_DECLARE_OPERATION)
}  // namespace integer_arithmetic
