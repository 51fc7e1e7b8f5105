// The command line as DOS hands it over: the command tail at offset 80h of
// the program segment prefix, its length and then its text, ended by CR.

#include "platform/platform.h"

namespace {

constexpr uintptr_t command_tail_offset = 0x80;

bool ends_word(char letter) {
    return letter == ' ' || letter == '\t' || letter == '\r';
}

}  // namespace

// A .COM program's data segment is its prefix's segment, so the tail is at
// that offset of every pointer. The address is hidden from the compiler,
// which takes a constant one that low for an object of no size.
size_t first_argument(int, char**, char* text, size_t capacity) {
    uintptr_t address = command_tail_offset;
    __asm__("" : "+r"(address));
    const volatile char* tail = reinterpret_cast<const volatile char*>(address);
    const size_t tail_length = static_cast<uint8_t>(tail[0]);
    size_t position = 0;
    while (position < tail_length && ends_word(tail[1 + position]) && tail[1 + position] != '\r') ++position;
    size_t length = 0;
    for (; position < tail_length && !ends_word(tail[1 + position]); ++position, ++length)
        if (length < capacity) text[length] = tail[1 + position];
    return length;
}

command_conventions system_conventions() {
    return {"\r\n", true};
}
