#pragma once
// The number text of a double.

#include <string>

// A sign place (a blank, or "-" for a negative value) followed by the value
// rounded to 16 significant digits, without trailing zeros.
std::string format_number_text(double x);
