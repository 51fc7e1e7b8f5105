// The faults of the extended arithmetic, kept until the main flow takes them.

#include "arithmetic/extended.h"

// The library keeps a first fault for each thread, so that calls on several
// threads at once never see one another's: a fault is raised deep inside an
// operation, and a record passed down to it would widen every operation of
// both backends. The tool, one thread on every system and on DOS without
// thread-local storage, keeps it as a plain value.
#if defined(TALQUIRO_MANY_THREADS)
#define TALQUIRO_PER_THREAD thread_local
#else
#define TALQUIRO_PER_THREAD
#endif

namespace {

TALQUIRO_PER_THREAD arithmetic_fault first_fault = arithmetic_fault::none;

}  // namespace

void raise_arithmetic_fault(arithmetic_fault fault) {
    if (first_fault == arithmetic_fault::none) first_fault = fault;
}

arithmetic_fault take_arithmetic_fault() {
    const arithmetic_fault fault = first_fault;
    first_fault = arithmetic_fault::none;
    return fault;
}

failure_code failure_of_fault(arithmetic_fault fault) {
    switch (fault) {
    case arithmetic_fault::none: return no_failure;
    case arithmetic_fault::zero_divisor: return division_by_zero;
    case arithmetic_fault::invalid_operation:
    case arithmetic_fault::exponent_overflow: return overflow;
    }
    return overflow;
}
