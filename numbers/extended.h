#pragma once
// The extended arithmetic on which every expression of the conversion is
// evaluated: the x87 double-extended format, each operation rounded to a
// 64-bit significand, to nearest, ties to even. A double or a single enters
// an expression exactly and is rounded once, when the result is stored.
// The build defines these on the x87 unit (numbers/extended_native.cpp) or
// in software on MPFR (numbers/extended_software.cpp), through one of the
// numbers/use_*_arithmetic.cpp files.

#include <cstdint>

#include "failure/failure_code.h"
#include "numbers/extended_layout.h"

enum class arithmetic_fault : uint8_t { none, invalid_operation, division_by_zero, overflow };

// The one funnel of the faults: each backend raises every fault here and goes
// on with a value of its own choosing. The first fault is kept until taken.
void raise_arithmetic_fault(arithmetic_fault fault);

// The first fault raised since the last call, and forgets it.
arithmetic_fault take_arithmetic_fault();

// The failure of a fault: 11 "Division by zero" for a division by zero, 6
// "Overflow" for an overflow or an invalid operation, no_failure for none.
failure_code failure_of_fault(arithmetic_fault fault);

enum ordering : int8_t { less = -1, equal = 0, greater = 1 };

// Establishes the arithmetic settings for the whole run.
void set_arithmetic_settings();

extended load(double value);
extended load(float value);
// Exact for every value below 2^64.
extended load_integer(uint64_t value);

// Each result is the exact one rounded to 64 bits; a result that has no
// finite value raises a fault.
extended operator+(extended a, extended b);
extended operator-(extended a, extended b);
extended operator*(extended a, extended b);
extended operator/(extended a, extended b);

// Constants of the conversion are whole numbers or 0.5 and enter exactly.
inline extended operator+(extended a, double constant) { return a + load(constant); }
inline extended operator-(extended a, double constant) { return a - load(constant); }
inline extended operator*(extended a, double constant) { return a * load(constant); }
inline extended operator/(extended a, double constant) { return a / load(constant); }

// The largest whole number not above x; never fails.
extended floor_value(extended x);

// x rounded to a whole number, ties to even; an invalid operation when the
// rounded value lies outside -32768 to 32767.
int16_t to_table_index(extended x);

// The exact order of a relative to b; plus and minus zero are equal.
ordering compare_values(extended a, extended b);
inline ordering compare_values(extended a, double constant) { return compare_values(a, load(constant)); }

// One rounding to the destination format, with gradual underflow; an
// overflow when the rounded magnitude is beyond the format's largest value.
double store_double(extended x);
float store_single(extended x);
