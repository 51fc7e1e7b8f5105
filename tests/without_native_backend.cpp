// A build without the x87 unit has no native backend for the arithmetic
// switch: the tests see that it is absent and never select it, and the
// integer arithmetic stands in its place so that the switch is complete.

#include "arithmetic/extended_integer.h"
#include "tests/arithmetic_switch.h"

const bool native_backend_present = false;

namespace switched_native {
#define TALQUIRO_BACKEND integer_arithmetic
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_BIND_OPERATION)
}  // namespace switched_native
