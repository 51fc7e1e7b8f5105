#pragma once
// For tests only: the extended arithmetic on MPFR, the reference that the
// integer arithmetic is held to where there is no x87 unit, and beside it
// where there is one. The operations are those of
// arithmetic/extended_operations.h; each fault is raised through
// raise_arithmetic_fault.

#include "arithmetic/extended.h"

namespace mpfr_arithmetic {
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_DECLARE_OPERATION)
}  // namespace mpfr_arithmetic
