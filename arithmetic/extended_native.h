#pragma once
// The extended arithmetic on the x87 unit itself, where long double is the
// double-extended format. The operations are those of
// arithmetic/extended_operations.h; each fault is raised through
// raise_arithmetic_fault.

#include "arithmetic/extended.h"

namespace native_arithmetic {
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_DECLARE_OPERATION)
}  // namespace native_arithmetic
