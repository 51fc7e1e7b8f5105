// SCREEN FILE: writes the characters of the text screen (80 by 25, the
// colour adapter's memory at B800:0000) to FILE, each row ended by CR LF.

#include <cstdint>

#include "platform/dos/dos_call.h"
#include "tests/dos/test_output.h"

namespace {

constexpr int columns = 80;
constexpr int rows = 25;
char text[rows * (columns + 2)];

// The character of the cell, without its colour.
char screen_character(int cell) {
    char character = 0;
    __asm__ volatile("pushw %%es\n\t"
                     "mov $0xB800, %%ax\n\t"
                     "mov %%ax, %%es\n\t"
                     "movb %%es:(%%bx), %0\n\t"
                     "popw %%es"
                     : "=c"(character)
                     : "b"(static_cast<uint16_t>(cell * 2))
                     : "eax");
    return character;
}

}  // namespace

int main(int, char**) {
    const command_tail& tail = program_segment_prefix.tail;
    char name[128];
    int position = 0;
    while (position < tail.length && tail.text[position] == ' ') ++position;
    int length = 0;
    while (position < tail.length && tail.text[position] != ' ' && tail.text[position] != '\r')
        name[length++] = tail.text[position++];
    name[length] = '\0';
    if (length == 0) return 255;

    int used = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) text[used++] = screen_character(row * columns + column);
        text[used++] = '\r';
        text[used++] = '\n';
    }
    dos_registers creating{ax_of(0x3C), 0, 0, offset_of(name), 0, 0};
    if (dos_call(creating)) return 1;
    dos_registers writing{ax_of(0x40), creating.ax, static_cast<uint16_t>(used), offset_of(text), 0, 0};
    const bool refused = dos_call(writing);
    dos_registers closing{ax_of(0x3E), creating.ax, 0, 0, 0, 0};
    return refused || dos_call(closing) ? 1 : 0;
}
