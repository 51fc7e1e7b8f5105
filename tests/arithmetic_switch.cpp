// The public extended arithmetic, forwarded to the selected backend.

#include "tests/arithmetic_switch.h"

#include "arithmetic/extended.h"
#include "arithmetic/extended_integer.h"
#include "tests/mpfr_arithmetic.h"

arithmetic_backend selected_backend = arithmetic_backend::integer;

#define SWITCHED_OPERATION(result, name, parameters, arguments)                 \
    result name parameters {                                                   \
        switch (selected_backend) {                                            \
        case arithmetic_backend::native: return switched_native::name arguments; \
        case arithmetic_backend::reference: return mpfr_arithmetic::name arguments; \
        case arithmetic_backend::integer: break;                               \
        }                                                                      \
        return integer_arithmetic::name arguments;                             \
    }
TALQUIRO_EXTENDED_OPERATIONS(SWITCHED_OPERATION)

namespace {

// Every backend is ready from the start, whichever is selected later: the
// x87 unit's settings are those of the run before the first test.
const bool every_backend_ready = (switched_native::set_arithmetic_settings(),
                                  integer_arithmetic::set_arithmetic_settings(),
                                  mpfr_arithmetic::set_arithmetic_settings(), true);

}  // namespace
