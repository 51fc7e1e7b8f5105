#pragma once
// The amount file's first field.

// Reads the first number of the amount file through channel 1 into `amount`.
// On a failure `amount` is left as it was.
void read_amount_field();
