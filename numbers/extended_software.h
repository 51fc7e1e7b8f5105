#pragma once
// The extended arithmetic in software on MPFR, for every platform whose long
// double is not the x87 format. The operations are those of
// numbers/extended_operations.h; each fault is raised through
// raise_arithmetic_fault.

#include "numbers/extended.h"

namespace software_arithmetic {
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_DECLARE_OPERATION)
}  // namespace software_arithmetic
