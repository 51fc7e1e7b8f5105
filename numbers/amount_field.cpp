// The amount field: its bytes, its number, the store.

#include "conversion/amount_words.h"
#include "conversion/file_channel.h"
#include "numbers/amount_field.h"
#include "numbers/field_gathering.h"
#include "numbers/number_scan.h"
#include "numbers/number_value.h"

// Gathers one field from reading channel 1, scans its text into a number and stores the resulting
// double in `amount`.
double scan_number(std::string_view field_text) { return number_value(scan_field_text(field_text)); }

void read_amount_field() {
    file_channel& channel = reading_channel(1);
    // Owns the bytes that the scan below only views, so it must live until that call returns.
    const std::string field_text = gather_field(channel);
    amount = scan_number(field_text);
}
