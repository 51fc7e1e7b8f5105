#pragma once
// The amount file's first field.

#include <string_view>

#include "amount/number_value.h"
#include "failure/failure_code.h"
#include "files/byte_source.h"

// The amount of the field's bytes: the decimal or radix number at its start,
// after the check of its type mark. Fails with type_mismatch or overflow
// (number_value).
number_result scan_number(std::string_view field_text);

// Reads the first field of the source into `amount`. Requires the source to
// stand at the start of the amount file. On a failure `amount` is left as it
// was.
[[nodiscard]] failure_code read_amount_field(byte_source& source, double& amount);
