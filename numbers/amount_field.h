#pragma once
// The amount file's first field.

#include <string_view>

#include "failure/failure_code.h"
#include "numbers/byte_source.h"

// A double, or the failure that took its place.
struct number_result {
    double value;
    failure_code failure;
};

// The amount of the field's bytes: the decimal or radix number at its start,
// after the check of its type mark. Fails with type_mismatch or overflow
// (number_value).
number_result scan_number(std::string_view field_text);

// Reads the first field of the source into `amount`. Requires the source to
// stand at the start of the amount file. On a failure `amount` is left as it
// was.
[[nodiscard]] failure_code read_amount_field(byte_source& source, double& amount);
