// TRACE.COM PROGRAM: runs the .COM program one instruction at a time and
// counts, for each pair of bytes of its segment, how many of its executed
// instructions started there; DOS's own code, which the program reaches
// through interrupts, is not counted. The counts go to TRACE.BIN as 32768
// numbers of 32 bits, low byte first, for offsets 0, 2, 4 and so on; the
// exit status is the program's, or 255 when the trace could not run.
//
// The processor's trap flag does the counting: with it set, every
// instruction of the program ends in interrupt 1, whose handler here reads
// the address it returns to. An interrupt clears the flag for its handler
// and IRET sets it again, so DOS runs untraced. The program is loaded by
// DOS's "load, do not run" (4B01h) and started by an IRET with the flag
// set; its end comes back here through its terminate address.

    .code16
    .section .start, "ax"
    .globl start
start:
    // The stack lies after the program (platform/dos/com_program.ld).
    mov     $stack_top, %sp
    // This program keeps its own 64 KiB; the counts take 128 KiB more.
    mov     $0x4A, %ah
    mov     $0x1000, %bx
    int     $0x21
    jc      failed
    mov     $0x48, %ah
    mov     $0x2000, %bx
    int     $0x21
    jc      failed
    mov     %ax, counts
    call    clear_counts
    add     $0x1000, %ax
    call    clear_counts

    // The program's name: the command tail, from its first character to
    // the carriage return.
    mov     $0x82, %si
1:  lodsb
    cmp     $0x0D, %al
    jne     1b
    movb    $0, -1(%si)

    xor     %ax, %ax
    mov     %ax, %es
    mov     %es:4, %ax
    mov     %ax, previous_step_handler
    mov     %es:6, %ax
    mov     %ax, previous_step_handler + 2
    movw    $step, %es:4
    mov     %cs, %es:6
    push    %cs
    pop     %es

    mov     %cs, load_tail + 2
    mov     %cs, load_first_fcb + 2
    mov     %cs, load_second_fcb + 2
    mov     $0x4B01, %ax
    mov     $0x82, %dx
    mov     $load_block, %bx
    int     $0x21
    push    %cs
    pop     %ds
    mov     $stack_top, %sp
    jc      failed_loading

    // DOS made the program the current process; a .COM program's segment
    // is its prefix, whose terminate address leads back here.
    mov     load_start + 2, %ax
    mov     %ax, traced_segment
    mov     %ax, %es
    movw    $traced_end, %es:0x0A
    mov     %cs, %es:0x0C
    cli
    mov     load_stack + 2, %ss
    mov     load_stack, %sp
    // The first word on its stack is the AX it starts with.
    pop     %ax
    mov     %cs:traced_segment, %bx
    mov     %bx, %ds
    mov     %bx, %es
    pushw   $0x0302             // interrupts enabled, trap flag set
    pushw   %cs:load_start + 2
    pushw   %cs:load_start
    iret

// Interrupt 1: one more instruction at the address returned to, when it
// lies in the traced program's segment.
step:
    push    %bp
    mov     %sp, %bp
    push    %ax
    push    %bx
    push    %ds
    mov     4(%bp), %ax
    cmp     %cs:traced_segment, %ax
    jne     2f
    mov     2(%bp), %bx
    mov     %cs:counts, %ax
    test    $0x8000, %bx
    jz      1f
    add     $0x1000, %ax
1:  mov     %ax, %ds
    and     $0x7FFE, %bx
    shl     $1, %bx
    addw    $1, (%bx)
    adcw    $0, 2(%bx)
2:  pop     %ds
    pop     %bx
    pop     %ax
    pop     %bp
    iret

// The traced program has ended: nothing of the registers is ours any more.
traced_end:
    cli
    push    %cs
    pop     %ss
    mov     $stack_top, %sp
    sti
    push    %cs
    pop     %ds
    push    %cs
    pop     %es
    call    restore_step_handler
    mov     $0x4D, %ah
    int     $0x21
    mov     %al, status

    mov     $0x3C, %ah
    xor     %cx, %cx
    mov     $counts_name, %dx
    int     $0x21
    jc      failed
    mov     %ax, %bx
    mov     counts, %ax
    mov     $4, %cx
1:  push    %cx
    push    %ax
    push    %ds
    mov     %ax, %ds
    mov     $0x40, %ah
    mov     $0x8000, %cx
    xor     %dx, %dx
    int     $0x21
    pop     %ds
    pop     %ax
    pop     %cx
    jc      failed
    add     $0x0800, %ax
    loop    1b
    mov     $0x3E, %ah
    int     $0x21
    jc      failed
    mov     status, %al
    mov     $0x4C, %ah
    int     $0x21

failed_loading:
    call    restore_step_handler
failed:
    mov     $0x4CFF, %ax
    int     $0x21

// Puts interrupt 1's handler back as it was found.
restore_step_handler:
    push    %es
    xor     %ax, %ax
    mov     %ax, %es
    mov     previous_step_handler, %ax
    mov     %ax, %es:4
    mov     previous_step_handler + 2, %ax
    mov     %ax, %es:6
    pop     %es
    ret

// Zeroes the 64 KiB at segment AX.
clear_counts:
    push    %ax
    mov     %ax, %es
    xor     %di, %di
    mov     $0x8000, %cx
    xor     %ax, %ax
    cld
    rep stosw
    push    %cs
    pop     %es
    pop     %ax
    ret

counts_name:            .asciz "TRACE.BIN"
empty_tail:             .byte 0, 0x0D
status:                 .byte 0
    .balign 2
previous_step_handler:  .word 0, 0
counts:                 .word 0     // the segment of the first 64 KiB of counts
traced_segment:         .word 0
// DOS's load block: the environment (the same), an empty command tail and
// the two file control blocks (this program's), then what DOS fills in.
load_block:             .word 0
load_tail:              .word empty_tail, 0
load_first_fcb:         .word 0x5C, 0
load_second_fcb:        .word 0x6C, 0
load_stack:             .word 0, 0
load_start:             .word 0, 0
    .section .note.GNU-stack, "", @progbits
