// The tool's extended arithmetic runs on the x87 unit: the build picks this
// file where long double is the double-extended format.

#include "arithmetic/extended_native.h"

#define TALQUIRO_BACKEND native_arithmetic
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_BIND_OPERATION)
