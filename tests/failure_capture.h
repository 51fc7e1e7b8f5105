#pragma once
// The failure report of the in-process tests and fuzz targets: it closes the
// open channels as the real one does, then hands the failure number back to
// the caller by an exception instead of ending the process.

#include "failure/report.h"

struct reported_failure {
    failure_code code;
};

// The failure number in which `step` ends, or 0 when it returns.
template <typename step_type>
failure_code failure_of(step_type&& step) {
    try {
        step();
    } catch (const reported_failure& failure) {
        return failure.code;
    }
    return 0;
}
