// The faults of the extended arithmetic.

#include "failure/report.h"
#include "numbers/extended.h"

void arithmetic_fault_hook(arithmetic_fault fault) {
    report_failure(fault == arithmetic_fault::division_by_zero ? 11 : 6);
}
