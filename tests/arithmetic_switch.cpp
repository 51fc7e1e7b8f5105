// The public extended arithmetic, forwarded to the selected backend.

#include "numbers/extended.h"
#include "numbers/extended_native.h"
#include "numbers/extended_software.h"
#include "tests/arithmetic_switch.h"

arithmetic_backend selected_backend = arithmetic_backend::native;

// The settings too go to the backend selected when they are established,
// the native one at start; the software backend has none of its own.
#define SWITCHED_OPERATION(result, name, parameters, arguments)                              \
    result name parameters {                                                                \
        return selected_backend == arithmetic_backend::native ? native_arithmetic::name arguments \
                                                             : software_arithmetic::name arguments; \
    }
TALQUIRO_EXTENDED_OPERATIONS(SWITCHED_OPERATION)
