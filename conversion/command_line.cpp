// The few arguments the tool answers.

#include "conversion/command_line.h"

namespace {

// Compares an argument with the exact spellings of the few requests, and writes the usage or
// version text to the console. An argument that matches none selects the conversion, so unknown
// options are not errors.
bool same_text(const char* text, size_t length, const char* request) {
    size_t position = 0;
    for (; position < length; ++position)
        if (request[position] == '\0' || request[position] != text[position]) return false;
    // The request must end where the text does: "--h" with length 3 matches three bytes, then
    // meets 'e' and is refused.
    return request[position] == '\0';
}

void write_text(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    write_console(text, length);
}

void write_line(const char* text, const command_conventions& conventions) {
    write_text(text);
    write_text(conventions.line_end);
}

}  // namespace

command_request request_of(const char* text, size_t length, bool slash_options) {
    if (same_text(text, length, "--help")) return command_request::usage;
    // Without slash options, "/?" falls through to the conversion like other unknown arguments.
    if (slash_options && same_text(text, length, "/?")) return command_request::usage;
    if (same_text(text, length, "--version")) return command_request::version;
    return command_request::conversion;
}

void show_usage(const command_conventions& conventions) {
    write_line("Usage: talquiro", conventions);
    write_line("Reads the amount from the file MONTO.TXT in the current directory and writes", conventions);
    write_line("it in Spanish words, in cheque form, to the file TEXTO as one line ended by", conventions);
    write_line("CR LF. Prints nothing when it succeeds; after a failure, a short report, and", conventions);
    write_line("the exit status is the failure's number. Other arguments are ignored.", conventions);
    write_line("", conventions);
    // Names /? only under the setting that makes request_of accept it, so both must be given the
    // same slash_options value.
    write_line(conventions.slash_options ? "  talquiro --help, /?  this text" : "  talquiro --help      this text",
               conventions);
    write_line("  talquiro --version   the version", conventions);
}

void show_version(const char* version_text, const command_conventions& conventions) {
    write_line(version_text, conventions);
}
