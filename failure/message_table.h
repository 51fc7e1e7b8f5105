#pragma once
// The texts of the reports, looked up by message class and number.

#include <cstdint>

#include "failure/failure_code.h"

// Message classes beside start_up_class.
constexpr uint8_t ordinary_class = 0x10;  // the failures of a step
constexpr uint8_t piece_class = 0x80;     // pieces of the report and the prompt

// Numbers of the pieces in piece_class.
constexpr uint8_t prompt_piece = 7;    // "Hit any key to return to system"
constexpr uint8_t in_piece = 8;        // " in "
constexpr uint8_t module_piece = 11;   // "module "
constexpr uint8_t address_piece = 12;  // " at address "
// The number in ordinary_class of the text for a failure without one.
constexpr uint8_t unprintable = 255;

// The NUL-ended text of the first entry with that class and number, or
// nullptr when the end entry comes first.
const char* find_message(uint8_t message_class, uint8_t number);

// Every line end the tool writes: of the result line, of a report and of the
// prompt.
constexpr char line_end[] = "\r\n";
