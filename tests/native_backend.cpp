// The x87 unit as one backend of the arithmetic switch.

#include "numbers/extended_native.h"
#include "tests/arithmetic_backends.h"

namespace {

const backend_operations native_table{
    native_arithmetic::set_arithmetic_settings,
    [](double value) { return native_arithmetic::load(value); },
    [](float value) { return native_arithmetic::load(value); },
    native_arithmetic::load_integer,
    native_arithmetic::add,
    native_arithmetic::subtract,
    native_arithmetic::multiply,
    native_arithmetic::divide,
    native_arithmetic::floor_value,
    native_arithmetic::to_table_index,
    native_arithmetic::compare_values,
    native_arithmetic::store_double,
    native_arithmetic::store_single,
};

}  // namespace

const backend_operations* const native_operations = &native_table;
