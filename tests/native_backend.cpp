// The x87 unit as the native backend of the arithmetic switch.

#include "arithmetic/extended_native.h"
#include "tests/arithmetic_switch.h"

const bool native_backend_present = true;

namespace switched_native {
#define TALQUIRO_BACKEND native_arithmetic
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_BIND_OPERATION)
}  // namespace switched_native
