// Any bytes as the amount file, through the whole reader: it stores a finite
// amount or fails with one of the reading's own numbers, leaves the amount
// as it was when it fails, and fails with 62 exactly when nothing but blanks
// comes before the end of the data.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/extended.h"
#include "tests/amount_file_reading.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

bool is_reading_failure(failure_code code) {
    return code == 5 || code == 6 || code == 13 || code == 14 || code == 62;
}

// The characters of the file: after a UTF-8 mark its bytes; after a UTF-16
// mark one for each unit (a pair of surrogates only makes one character of
// two non-blanks, which changes nothing here), each from 128 on as 0xFF, an
// odd last byte none.
std::string characters_of(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    const bool little_endian = bytes.substr(0, 2) == "\xFF\xFE";
    if (!little_endian && bytes.substr(0, 2) != "\xFE\xFF") return std::string(bytes);
    std::string characters;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const unsigned low = static_cast<unsigned char>(bytes[little_endian ? at : at + 1]);
        const unsigned high = static_cast<unsigned char>(bytes[little_endian ? at + 1 : at]);
        const unsigned unit = high << 8 | low;
        characters += unit < 0x80 ? static_cast<char>(unit) : '\xFF';
    }
    return characters;
}

bool only_blanks_before_the_end(std::string_view bytes) {
    for (const char byte : characters_of(bytes)) {
        if (byte == 0x1A) return true;
        if (byte != ' ') return false;
    }
    return true;
}

[[noreturn]] void finding(const char* what, const reading_result& read) {
    fprintf(stderr, "%s: failure %d, amount %a\n", what, read.failure, read.amount);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzzing_in_scratch_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const reading_result read = read_amount_file(bytes);
    if (read.failure == 0 && !std::isfinite(read.amount)) finding("amount not finite", read);
    if (read.failure != 0 && !is_reading_failure(read.failure)) finding("not a failure of the reading", read);
    if (read.failure != 0 && std::bit_cast<uint64_t>(read.amount) != std::bit_cast<uint64_t>(amount_before_reading))
        finding("amount changed by a failed reading", read);
    if ((read.failure == 62) != only_blanks_before_the_end(bytes)) finding("62 for the wrong file", read);
    return 0;
}
