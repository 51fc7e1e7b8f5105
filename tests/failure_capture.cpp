// Stands in for failure/report.cpp wherever the steps run inside a test.

#include "conversion/file_channel.h"
#include "numbers/extended.h"
#include "tests/failure_capture.h"

void report_failure(failure_code code) {
    close_all_channels();
    throw reported_failure{code};
}

void arithmetic_fault_hook(arithmetic_fault fault) {
    report_failure(fault == arithmetic_fault::division_by_zero ? 11 : 6);
}
