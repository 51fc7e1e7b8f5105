// RUNEXIT [/M:PARAGRAPHS] STATUS PROGRAM [ARGUMENTS]: runs the DOS program
// PROGRAM (a full file name) with the arguments, then writes to the file
// STATUS its exit status and how it ended (0 normally, 1 by a break, 2 after
// a critical error, 3 staying resident), as two decimal numbers and CR LF.
// When the program cannot be started, STATUS gets "not started" and DOS's
// error. With /M the program is given exactly PARAGRAPHS paragraphs of 16
// bytes (decimal); where that much is not free, STATUS gets "no room".

#include <cstdint>

#include "platform/dos/dos_call.h"
#include "tests/dos/test_output.h"

namespace {

struct exec_parameters {
    uint16_t environment;  // 0: a copy of this program's own
    uint16_t tail_offset, tail_segment;
    uint16_t first_fcb_offset, first_fcb_segment;
    uint16_t second_fcb_offset, second_fcb_segment;
};

command_tail child_tail;
exec_parameters parameters;
char status_name[128];
char program_name[128];
// The stack pointer across the call: DOS 2 does not keep it.
extern "C" uint32_t exec_saved_stack;
// Named in the assembly alone: kept through the whole-program link.
[[gnu::used]] uint32_t exec_saved_stack __asm__("exec_saved_stack");

uint16_t program_segment() {
    uint16_t segment = 0;
    __asm__("mov %%cs, %0" : "=r"(segment));
    return segment;
}

// Copies the next word of the tail from `position` on; returns where it ended.
int take_word(const command_tail& tail, int position, char (&word)[128]) {
    while (position < tail.length && tail.text[position] == ' ') ++position;
    int length = 0;
    while (position < tail.length && tail.text[position] != ' ' && tail.text[position] != '\r' && length < 127)
        word[length++] = tail.text[position++];
    word[length] = '\0';
    return position;
}

// Runs the program; false when DOS refuses to start it, with its error in `error`.
bool run(uint16_t& error) {
    bool carry = false;
    uint16_t ax = ax_of(0x4B, 0x00);
    uint16_t bx = offset_of(&parameters);
    uint16_t dx = offset_of(program_name);
    __asm__ volatile("pushw %%ds\n\t"
                     "pushw %%es\n\t"
                     "pushl %%ebp\n\t"
                     "movl %%esp, %%cs:exec_saved_stack\n\t"
                     "int $0x21\n\t"
                     "mov %%cs, %%bx\n\t"
                     "mov %%bx, %%ss\n\t"
                     "movl %%cs:exec_saved_stack, %%esp\n\t"
                     "popl %%ebp\n\t"
                     "popw %%es\n\t"
                     "popw %%ds"
                     : "+a"(ax), "+b"(bx), "+d"(dx), "=@ccc"(carry)
                     :
                     : "ecx", "esi", "edi", "memory");
    error = ax;
    return !carry;
}

// Allocates a block of that many paragraphs; false when DOS has none.
bool allocate(uint16_t paragraphs, uint16_t& segment) {
    dos_registers registers{ax_of(0x48), paragraphs, 0, 0, 0, 0};
    if (dos_call(registers)) return false;
    segment = registers.ax;
    return true;
}

// The paragraphs of the largest free block.
uint16_t largest_free() {
    dos_registers registers{ax_of(0x48), 0xFFFF, 0, 0, 0, 0};
    dos_call(registers);
    return registers.bx;
}

bool free_block(uint16_t segment) {
    bool carry = false;
    uint16_t ax = ax_of(0x49);
    __asm__ volatile("pushw %%es\n\t"
                     "mov %2, %%es\n\t"
                     "int $0x21\n\t"
                     "popw %%es"
                     : "+a"(ax), "=@ccc"(carry)
                     : "r"(segment)
                     : "memory");
    return !carry;
}

// Leaves exactly `paragraphs` free at the end of the largest free block,
// all the rest of it taken, and below it a free block of 1 KiB for the copy
// of the environment that DOS makes first: DOS then gives a .COM program,
// which gets the largest free block, exactly that much. What is taken goes
// back to DOS when RUNEXIT ends.
bool leave_free(uint16_t paragraphs) {
    constexpr uint16_t environment_room = 64;
    uint16_t below = 0;
    if (!allocate(environment_room, below)) return false;
    const uint16_t largest = largest_free();
    uint16_t taken = 0;
    if (largest <= paragraphs + 1 || !allocate(static_cast<uint16_t>(largest - paragraphs - 1), taken)) return false;
    return free_block(below) && largest_free() == paragraphs;
}

// The paragraphs of a word "/M:N", or 0 for any other word.
uint16_t memory_option(const char (&word)[128]) {
    if (word[0] != '/' || (word[1] != 'M' && word[1] != 'm') || word[2] != ':') return 0;
    unsigned paragraphs = 0;
    for (const char* digit = word + 3; *digit >= '0' && *digit <= '9' && paragraphs < 0x10000; ++digit)
        paragraphs = paragraphs * 10 + static_cast<unsigned>(*digit - '0');
    return paragraphs < 0x10000 ? static_cast<uint16_t>(paragraphs) : 0;
}

void append_number(char* text, int& length, unsigned value) {
    number_digits digits;
    for (const char* digit = decimal_digits(value, digits); *digit != '\0'; ++digit) text[length++] = *digit;
}

void write_status(const char* text, int length) {
    dos_registers creating{ax_of(0x3C), 0, 0, offset_of(status_name), 0, 0};
    if (dos_call(creating)) return;
    dos_registers writing{ax_of(0x40), creating.ax, static_cast<uint16_t>(length), offset_of(text), 0, 0};
    dos_call(writing);
    dos_registers closing{ax_of(0x3E), creating.ax, 0, 0, 0, 0};
    dos_call(closing);
}

}  // namespace

int main(int, char**) {
    const command_tail& tail = program_segment_prefix.tail;
    int position = take_word(tail, 0, status_name);
    const uint16_t paragraphs = memory_option(status_name);
    if (paragraphs != 0) position = take_word(tail, position, status_name);
    position = take_word(tail, position, program_name);
    if (status_name[0] == '\0' || program_name[0] == '\0') return 255;

    int length = 0;
    while (position < tail.length && tail.text[position] != '\r') child_tail.text[length++] = tail.text[position++];
    child_tail.length = static_cast<uint8_t>(length);
    child_tail.text[length] = '\r';

    const uint16_t segment = program_segment();
    parameters = {0, offset_of(&child_tail), segment, 0x5C, segment, 0x6C, segment};

    char status[32];
    int status_length = 0;
    uint16_t error = 0;
    if (paragraphs != 0 && !leave_free(paragraphs)) {
        for (const char letter : "no room")
            if (letter != '\0') status[status_length++] = letter;
    } else if (!run(error)) {
        for (const char letter : "not started ")
            if (letter != '\0') status[status_length++] = letter;
        append_number(status, status_length, error);
    } else {
        dos_registers ending{ax_of(0x4D), 0, 0, 0, 0, 0};
        dos_call(ending);
        append_number(status, status_length, ending.ax & 0xFF);
        status[status_length++] = ' ';
        append_number(status, status_length, ending.ax >> 8);
    }
    status[status_length++] = '\r';
    status[status_length++] = '\n';
    write_status(status, status_length);
    return 0;
}
