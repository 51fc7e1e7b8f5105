#pragma once
// The amount file's first field.

#include <string_view>

// The amount of the field's bytes: the decimal or radix number at its start,
// after the check of its type mark. Fails with 13 or 6 (number_value).
double scan_number(std::string_view field_text);

// Reads the first field of the amount file through channel 1 into `amount`.
// Requires channel 1 to be open for reading, with nothing read from it yet.
// On a failure `amount` is left as it was.
void read_amount_field();
