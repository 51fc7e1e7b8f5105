#pragma once
// For tests only: the operations of one backend of the extended arithmetic,
// as tests/arithmetic_switch.cpp calls them.

#include <cstdint>

#include "numbers/extended.h"

struct backend_operations {
    void (*set_arithmetic_settings)();
    extended (*load_double)(double value);
    extended (*load_single)(float value);
    extended (*load_integer)(uint64_t value);
    extended (*add)(extended a, extended b);
    extended (*subtract)(extended a, extended b);
    extended (*multiply)(extended a, extended b);
    extended (*divide)(extended a, extended b);
    extended (*floor_value)(extended x);
    int16_t (*to_table_index)(extended x);
    ordering (*compare_values)(extended a, extended b);
    double (*store_double)(extended x);
    float (*store_single)(extended x);
};

// Null where the build has no x87 unit (tests/without_native_backend.cpp).
extern const backend_operations* const native_operations;
