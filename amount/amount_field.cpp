// The amount field: its bytes, its number, the store.

#include "amount/amount_field.h"
#include "amount/number_scan.h"
#include "amount/number_value.h"
#include "files/field_gathering.h"

// The field's bytes are gathered, scanned into a plain record and converted to a double, in that
// order. The scan itself never fails, so every failure of scan_number comes from number_value.
number_result scan_number(std::string_view field_text) { return number_value(scan_field_text(field_text)); }

failure_code read_amount_field(byte_source& source, double& amount) {
    field_text field;
    if (const failure_code failure = gather_field(source, field)) return failure;
    const number_result number = scan_number(scanned_part(field));
    if (number.failure != no_failure) return number.failure;
    amount = number.value;
    return no_failure;
}
