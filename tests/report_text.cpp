/*
 * Builds the report a test expects and masks the addresses in real output with the same
 * placeholder, so that the two compare as plain text.
 */
#include "tests/report_text.h"

namespace {

constexpr char address_piece[] = " at address ";
constexpr char address_pattern[] = "XXXX:XXXX";

bool is_address(const std::string& text) {
    // The length comes first, so that text[4] exists; "1A2B:00FF" passes, "1a2b:00ff" does not.
    if (text.size() != 9 || text[4] != ':') return false;
    for (size_t i = 0; i < 9; ++i) {
        if (i == 4) continue;
        const char digit = text[i];
        if (!((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'))) return false;
    }
    return true;
}

}  // namespace

std::string location_report(const std::string& message) {
    return "\r\n" + message + " in module TALQUIRO" + address_piece + address_pattern + "\r\n";
}

std::string without_addresses(const std::string& output, std::vector<std::string>* addresses) {
    std::string text = output;
    const std::string piece = address_piece;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        const size_t start = at + piece.size();
        // At the end of the text this may be shorter than nine characters, which is_address
        // refuses; start is at most the size, so substr cannot throw.
        const std::string address = text.substr(start, 9);
        if (!is_address(address)) continue;
        if (addresses != nullptr) addresses->push_back(address);
        text.replace(start, 9, address_pattern);
    }
    return text;
}
