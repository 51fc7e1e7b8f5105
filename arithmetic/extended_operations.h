#pragma once
// The operations of the extended arithmetic, listed once. arithmetic/extended.h
// declares them for the conversion; each backend declares them again in its
// own namespace from the same list and defines them there; one small file
// for each backend (arithmetic/use_BACKEND_arithmetic.cpp) binds the first to
// the second, and a test binds them to either backend at once.
//
// TALQUIRO_EXTENDED_OPERATIONS(operation) calls
// operation(result, name, parameters, arguments) for each of them.

#include <cstdint>

#include "arithmetic/extended_layout.h"

enum ordering : int8_t { less = -1, equal = 0, greater = 1 };

// set_arithmetic_settings: establishes the arithmetic settings for the run.
// load, load_integer: exact, load_integer for every value below 2^64.
// add, subtract, multiply, divide: the exact result rounded to 64 bits; one
//   that has no finite value raises its fault.
// floor_value: the largest whole number not above x; never fails.
// to_table_index: x rounded to a whole number, ties to even; an invalid
//   operation when that lies outside -32768 to 32767.
// compare_values: the exact order of a relative to b; zeros are equal.
// store_double, store_single: one rounding to the format, with gradual
//   underflow; an overflow when the rounded magnitude is beyond its largest
//   value.
#define TALQUIRO_EXTENDED_OPERATIONS(operation)                                \
    operation(void, set_arithmetic_settings, (), ())                           \
    operation(extended, load, (double value), (value))                         \
    operation(extended, load, (float value), (value))                          \
    operation(extended, load_integer, (uint64_t value), (value))               \
    operation(extended, add, (extended a, extended b), (a, b))                 \
    operation(extended, subtract, (extended a, extended b), (a, b))            \
    operation(extended, multiply, (extended a, extended b), (a, b))            \
    operation(extended, divide, (extended a, extended b), (a, b))              \
    operation(extended, floor_value, (extended x), (x))                        \
    operation(int16_t, to_table_index, (extended x), (x))                      \
    operation(ordering, compare_values, (extended a, extended b), (a, b))      \
    operation(double, store_double, (extended x), (x))                         \
    operation(float, store_single, (extended x), (x))

#define TALQUIRO_DECLARE_OPERATION(result, name, parameters, arguments) result name parameters;

// With TALQUIRO_BACKEND defined as a backend's namespace: the operation that
// calls the backend's own.
#define TALQUIRO_BIND_OPERATION(result, name, parameters, arguments) \
    result name parameters { return TALQUIRO_BACKEND::name arguments; }
