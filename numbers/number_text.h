#pragma once
// The number text of a double.

#include <string>

// A sign place ("-" for a value below 0, a blank otherwise, also for minus
// zero), then the magnitude correctly rounded to 16 significant digits and
// stripped of trailing zeros: in the fixed form ("12.5", ".05", "1000")
// while its last digit stands within 16 places of the point and at most 16
// digits stand before it, otherwise in the exponent form ("1.5D-17",
// "1D+100"). Requires a finite x.
std::string format_number_text(double x);
