// The tool's extended arithmetic runs on the software backend, on MPFR: the build picks this
// file where long double is not the double-extended format.

#include "numbers/extended_software.h"

#define TALQUIRO_BACKEND software_arithmetic
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_BIND_OPERATION)
