// The one way into DOS.

#include "platform/dos/dos_call.h"

// Some services leave DS, ES and BP changed (the extended error does), and
// the compiled code relies on all three, so they are kept across the call.
bool dos_call(dos_registers& registers) {
    bool carry = false;
    __asm__ volatile("pushw %%ds\n\t"
                     "pushw %%es\n\t"
                     "pushl %%ebp\n\t"
                     "int $0x21\n\t"
                     "popl %%ebp\n\t"
                     "popw %%es\n\t"
                     "popw %%ds"
                     : "+a"(registers.ax), "+b"(registers.bx), "+c"(registers.cx), "+d"(registers.dx),
                       "+S"(registers.si), "+D"(registers.di), "=@ccc"(carry)
                     :
                     : "memory");
    return carry;
}
