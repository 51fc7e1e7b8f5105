// The integer arithmetic on values: each operation hands the bits of its
// operands to integer_bits and makes a value of the bits it gives back.

#include <bit>
#include <cstdint>

#include "arithmetic/extended_integer.h"

namespace integer_arithmetic {

void set_arithmetic_settings() { integer_bits::set_arithmetic_settings(); }

// The bits are reinterpreted, not converted: 1.0 goes down as 0x3FF0000000000000. Overloading
// tells the two formats apart here, while integer_bits, which sees only unsigned integers, needs a
// name for each.
extended load(double value) { return of_bits(integer_bits::load_double(std::bit_cast<uint64_t>(value))); }
extended load(float value) { return of_bits(integer_bits::load_single(std::bit_cast<uint32_t>(value))); }
// The argument is a number, not a pattern of bits, so it passes without a cast.
extended load_integer(uint64_t value) { return of_bits(integer_bits::load_integer(value)); }

// bits_of and of_bits only repack the value, so the one rounding is that of integer_bits.
extended add(extended a, extended b) { return of_bits(integer_bits::add(bits_of(a), bits_of(b))); }
extended subtract(extended a, extended b) { return of_bits(integer_bits::subtract(bits_of(a), bits_of(b))); }
extended multiply(extended a, extended b) { return of_bits(integer_bits::multiply(bits_of(a), bits_of(b))); }
extended divide(extended a, extended b) { return of_bits(integer_bits::divide(bits_of(a), bits_of(b))); }

extended floor_value(extended x) { return of_bits(integer_bits::floor_value(bits_of(x))); }
int16_t to_table_index(extended x) { return integer_bits::to_table_index(bits_of(x)); }
ordering compare_values(extended a, extended b) { return integer_bits::compare_values(bits_of(a), bits_of(b)); }

// The result is already rounded to the format; a numeric conversion instead of the bit cast would
// turn the bits of 1.0 into about 4.6 × 10^18.
double store_double(extended x) { return std::bit_cast<double>(integer_bits::store_double(bits_of(x))); }
float store_single(extended x) { return std::bit_cast<float>(integer_bits::store_single(bits_of(x))); }

}  // namespace integer_arithmetic
