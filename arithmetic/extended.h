#pragma once
// The extended arithmetic on which every expression of the conversion is
// evaluated: the x87 double-extended format, each operation rounded to a
// 64-bit significand, to nearest, ties to even. A double or a single enters
// an expression exactly and is rounded once, when the result is stored.
// The build defines the operations (arithmetic/extended_operations.h) on the
// x87 unit (arithmetic/extended_native.cpp) or in plain integers
// (arithmetic/extended_integer.cpp), through one of the
// arithmetic/use_*_arithmetic.cpp files.

#include <cstdint>

#include "arithmetic/extended_layout.h"
#include "arithmetic/extended_operations.h"
#include "failure/failure_code.h"

enum class arithmetic_fault : uint8_t { none, invalid_operation, zero_divisor, exponent_overflow };

// The one funnel of the faults: each backend raises every fault here and goes
// on with a value of its own choosing. The first fault is kept until taken.
void raise_arithmetic_fault(arithmetic_fault fault);

// The first fault raised since the last call, and forgets it.
arithmetic_fault take_arithmetic_fault();

// The failure of a fault: division_by_zero for a division by zero, overflow
// for an overflow or an invalid operation, no_failure for none.
failure_code failure_of_fault(arithmetic_fault fault);

TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_DECLARE_OPERATION)

inline extended operator+(extended a, extended b) { return add(a, b); }
inline extended operator-(extended a, extended b) { return subtract(a, b); }
inline extended operator*(extended a, extended b) { return multiply(a, b); }
inline extended operator/(extended a, extended b) { return divide(a, b); }

// Constants of the conversion are whole numbers or 0.5 and enter exactly, as
// constants of the program (arithmetic/extended_layout.h).
inline extended operator+(extended a, double constant) { return a + constant_value(constant); }
inline extended operator-(extended a, double constant) { return a - constant_value(constant); }
inline extended operator*(extended a, double constant) { return a * constant_value(constant); }
inline extended operator/(extended a, double constant) { return a / constant_value(constant); }
inline ordering compare_values(extended a, double constant) { return compare_values(a, constant_value(constant)); }
