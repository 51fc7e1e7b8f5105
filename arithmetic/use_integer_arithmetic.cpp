// The tool's extended arithmetic runs in plain integers: the build picks this
// file where the program does not run on the x87 unit (the integer
// arithmetic).

#include "arithmetic/extended_integer.h"

#define TALQUIRO_BACKEND integer_arithmetic
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_BIND_OPERATION)
