// The first instructions of a DOS program and its two interrupt handlers.
//
// DOS starts a .COM program at offset 0x100 with CS = DS = ES = SS = the
// program segment prefix. Until the processor has been found to be a 386
// only 8086 instructions run, so that an older machine hears why the
// program cannot run instead of hanging on an instruction it lacks.

    .code16
    .section .start, "ax"
    .globl start
start:
    // DOS 1 knows neither the version call (it answers 0) nor 4Ch: such a
    // system gets the old way back, at once and without a word.
    mov     $0x30, %ah
    int     $0x21
    cmp     $2, %al
    jae     1f
    int     $0x20
1:  xchg    %al, %ah
    mov     %ax, dos_version

    // The flags' top four bits are always set on an 8086 or 80186 and always
    // clear on a 286 in real mode; only a 386 or later lets them change.
    pushf
    pop     %ax
    mov     %ax, %cx
    and     $0x0FFF, %ax
    push    %ax
    popf
    pushf
    pop     %ax
    and     $0xF000, %ax
    cmp     $0xF000, %ax
    je      older_processor
    mov     %cx, %ax
    or      $0xF000, %ax
    push    %ax
    popf
    pushf
    pop     %ax
    test    $0xF000, %ax
    jz      older_processor
    push    %cx
    popf

    // The program needs its image, its zeroed data and its stack: the
    // memory DOS gave it ends at the segment named at offset 2 of the
    // prefix. Where they do not fit, the run ends at once with 255 and the
    // report of a start-up failure, its line end and text: the stack that
    // DOS set at the end of the memory it gave holds the one call.
    mov     $stack_paragraphs, %bx
    mov     %cs, %ax
    add     %bx, %ax
    jc      no_room
    cmp     0x0002, %ax
    ja      no_room
    // The rest goes back to DOS, so that a program can start another one.
    mov     $0x4A, %ah
    int     $0x21

    cli
    movl    $stack_top, %esp
    sti
    cld
    // The zeroed data, four bytes at a time: the link aligns both ends.
    mov     $bss_start, %di
    mov     $bss_end, %cx
    sub     %di, %cx
    shr     $2, %cx
    xorl    %eax, %eax
    rep stosl
    // The compiled code works in 32-bit registers.
    xorl    %eax, %eax
    xorl    %ebx, %ebx
    xorl    %ecx, %ecx
    xorl    %edx, %edx
    xorl    %esi, %esi
    xorl    %edi, %edi
    xorl    %ebp, %ebp
    calll   dos_start
    // dos_start never returns.

no_room:
    mov     $no_room_text, %dx
    jmp     refuse

older_processor:
    mov     $older_processor_text, %dx
// Writes the text at DX, ended by $, and ends the run with 255.
refuse:
    mov     $0x09, %ah
    int     $0x21
    mov     $0x4CFF, %ax
    int     $0x21

older_processor_text:
    .ascii  "\r\nRequires a 386 processor or later\r\n$"
no_room_text:
    .ascii  "\r\nOut of memory$"

// The critical-error handler. DOS calls it when a device fails in the
// middle of a call, with AH saying how and where, DI's low byte the error
// and BP:SI the failing device's header. It notes what it was told, asks
// DOS for its extended error (the one service besides the console that
// DOS allows here, from version 3 on) and answers "fail", so that the call
// returns with its error. While critical_error_ignored is set it answers
// "ignore" to every error; where DOS 3.1 or later offers no fail for an
// error, it answers "ignore" too, and the call that met the error still
// reports it from what was noted.
    .text
    .globl critical_error_handler
critical_error_handler:
    pushal
    push    %ds
    push    %es
    mov     %cs, %bx
    mov     %bx, %ds
    mov     %ah, critical_error_flags
    mov     %di, %bx
    mov     %bl, critical_error_code
    mov     %bp, %es
    mov     %es:4(%si), %bx
    mov     %bx, critical_error_device
    movw    $0, critical_error_extended
    cmpb    $3, dos_version + 1
    jb      1f
    push    %ax
    xor     %bx, %bx
    mov     $0x59, %ah
    int     $0x21
    mov     %cs, %bx
    mov     %bx, %ds
    mov     %ax, critical_error_extended
    pop     %ax
1:  movb    $1, critical_error_seen
    pop     %es
    pop     %ds
    popal
    // DS is DOS's own again: the program's data is reached through CS.
    xor     %al, %al
    cmpb    $0, %cs:critical_error_ignored
    jne     2f
    cmpw    $0x030A, %cs:dos_version
    jb      give_up_call
    test    $0x08, %ah
    jz      2f
    mov     $3, %al
2:  iret

// Before DOS 3.1 there is no "fail": "ignore" lets DOS go on as if the
// sector had been read or written, which on a directory or an allocation
// table may write stale data back to the disk; "retry" waits for as long
// as the drive stays not ready; "abort" ends the program at once, without
// putting back the break checking. So the handler gives the call up and
// returns to the program itself. DOS leaves the program's registers on the
// program's stack below the handler's return (AX, BX, CX, DX, SI, DI, BP,
// DS, ES, then the return of the program's INT 21h): they are taken back,
// and the INT 21h returns with the carry set and AX 1Fh, a general failure.
// DOS stays unsteady until a call above 0Ch, so one that only asks (the
// current drive) is made at once, before anything else of the program.
give_up_call:
    add     $6, %sp
    pop     %ax
    pop     %bx
    pop     %cx
    pop     %dx
    pop     %si
    pop     %di
    pop     %bp
    pop     %ds
    pop     %es
    sti
    mov     $0x19, %ah
    int     $0x21
    push    %bp
    mov     %sp, %bp
    orw     $0x0001, 6(%bp)
    pop     %bp
    mov     $0x001F, %ax
    iret

// The Ctrl-Break handler. A break that DOS acts on ends the program as the
// handler found at start would end it, but DOS's break checking is first
// put back as the program found it.
    .globl break_handler
break_handler:
    push    %ax
    push    %dx
    push    %ds
    mov     %cs, %ax
    mov     %ax, %ds
    cmpb    $0, break_setting_changed
    je      1f
    mov     $0x3301, %ax
    mov     break_setting_found, %dl
    int     $0x21
1:  pop     %ds
    pop     %dx
    pop     %ax
    ljmpw   *%cs:previous_break_handler

    .data
    .globl dos_version
dos_version:                .word 0     // major * 256 + minor
    .globl critical_error_seen, critical_error_flags, critical_error_code
    .globl critical_error_device, critical_error_extended
critical_error_seen:        .byte 0
critical_error_flags:       .byte 0
critical_error_code:        .byte 0
    .globl critical_error_ignored
critical_error_ignored:     .byte 0
    .balign 2
critical_error_device:      .word 0
critical_error_extended:    .word 0
    .globl break_setting_changed, break_setting_found, previous_break_handler
break_setting_changed:      .byte 0
break_setting_found:        .byte 0
    .balign 2
previous_break_handler:     .word 0, 0
    .section .note.GNU-stack, "", @progbits
