// A build without the x87 unit has no native backend for the arithmetic switch.

#include "tests/arithmetic_backends.h"

const backend_operations* const native_operations = nullptr;
