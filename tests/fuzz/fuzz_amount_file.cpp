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

#include "arithmetic/extended.h"
#include "tests/amount_file_reading.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {

bool is_reading_failure(failure_code code) { return code == 5 || code == 6 || code == 13 || code == 62; }

// The characters of the file: after a UTF-8 mark its bytes; after a UTF-16
// mark one for each unit, each from 128 on as 0xFF, a high surrogate with
// the unit after it. The bytes of a character that the end cuts off, an odd
// last byte or a high surrogate without the unit after it, are none.
std::string characters_of(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    const bool little_endian = bytes.substr(0, 2) == "\xFF\xFE";
    if (!little_endian && bytes.substr(0, 2) != "\xFE\xFF") return std::string(bytes);
    const auto unit_at = [&](size_t at) {
        const unsigned first = static_cast<unsigned char>(bytes[at]);
        const unsigned second = static_cast<unsigned char>(bytes[at + 1]);
        return little_endian ? second << 8 | first : first << 8 | second;
    };
    std::string characters;
    for (size_t at = 2; at + 1 < bytes.size();) {
        const unsigned unit = unit_at(at);
        size_t size = 2;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (at + 3 >= bytes.size()) break;
            const unsigned next = unit_at(at + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) size = 4;
        }
        characters += unit < 0x80 ? static_cast<char>(unit) : '\xFF';
        at += size;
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
