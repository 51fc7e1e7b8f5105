// The tool's extended arithmetic runs in plain integers: the build picks this
// file where long double is not the double-extended format, or where the
// software arithmetic is asked for. Here the values become their bits and
// the bits values again.

#include <bit>

#include "numbers/extended.h"
#include "numbers/extended_integer.h"

void set_arithmetic_settings() { integer_arithmetic::set_arithmetic_settings(); }

extended load(double value) { return of_bits(integer_arithmetic::load_double(std::bit_cast<uint64_t>(value))); }
extended load(float value) { return of_bits(integer_arithmetic::load_single(std::bit_cast<uint32_t>(value))); }
extended load_integer(uint64_t value) { return of_bits(integer_arithmetic::load_integer(value)); }

extended operator+(extended a, extended b) { return of_bits(integer_arithmetic::add(bits_of(a), bits_of(b))); }
extended operator-(extended a, extended b) { return of_bits(integer_arithmetic::subtract(bits_of(a), bits_of(b))); }
extended operator*(extended a, extended b) { return of_bits(integer_arithmetic::multiply(bits_of(a), bits_of(b))); }
extended operator/(extended a, extended b) { return of_bits(integer_arithmetic::divide(bits_of(a), bits_of(b))); }

extended floor_value(extended x) { return of_bits(integer_arithmetic::floor_value(bits_of(x))); }
int16_t to_table_index(extended x) { return integer_arithmetic::to_table_index(bits_of(x)); }
ordering compare_values(extended a, extended b) { return integer_arithmetic::compare_values(bits_of(a), bits_of(b)); }

double store_double(extended x) { return std::bit_cast<double>(integer_arithmetic::store_double(bits_of(x))); }
float store_single(extended x) { return std::bit_cast<float>(integer_arithmetic::store_single(bits_of(x))); }
