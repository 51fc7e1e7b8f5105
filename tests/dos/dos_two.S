// DOSTWO.COM: a stand-in for DOS 2 over a later DOS. It stays resident,
// hooked into INT 21h and INT 2Fh, and answers as DOS 2 would:
// - function 30h gives the version it was told (2.10 unless told);
// - a function above 57h, which DOS 2 lacks (59h the extended error, 5Bh
//   "create new" among them), returns AL 0 and nothing done;
// - an opening (3Dh) with sharing bits fails with 0Ch, "invalid access";
// - IOCTL (44h) above 07h fails with 01h, "invalid function";
// - INT 2Fh, which DOS 2 does not give, returns at once;
// - a call of a function named beforehand meets a failing drive: the
//   stand-in raises INT 24h as DOS 2 does, the caller's registers on the
//   caller's stack under the handler's return, AH 06h (07h for a write:
//   a disk, the file's data), AL the drive C:, DI 02h "not ready", BP:SI a
//   block device's header. "Ignore" lets the call go on, "retry" raises
//   again (three times; then the drive is ready), and "abort", and any
//   answer DOS 2 does not know, end the program with status 0, as DOS 2
//   ends it, past its own end.
// It counts every refusal, every INT 2Fh, every critical error raised and
// how it was answered; a handler that never returns but gives the call up
// is seen at the next call, which must be above 0Ch to put DOS back in a
// steady state; and at each program's end (4Ch) whether INT 23h and 24h
// are as the program found them and whether break checking is on.
//   DOSTWO M MM    installs the stand-in, or tells the one resident, to
//                  give version M.MM; the counts start again
//   DOSTWO FAIL F  the next call of function F (two hex digits) meets the
//                  failing drive
//   DOSTWO PROBE   calls each service that DOS 2 lacks once and prints
//                  its answer, AX and the carry
//   DOSTWO REPORT  prints the counts, one a line, and starts them again
// Written in assembly alone, so that the resident part is the first bytes
// of the program and stays small.

    .code16
    .section .start, "ax"
    .globl start
start:
    jmp     install

    .balign 2
previous_21:        .word 0, 0
previous_2f:        .word 0, 0
version:            .byte 2, 10         // as 30h gives it: AL major, AH minor
armed:              .byte 0
armed_function:     .byte 0
raising:            .byte 0
retries_left:       .word 0
raise_stack:        .word 0             // SP under the caller's registers
answer:             .byte 0
    .balign 2
// A block device's header: no next one, attribute 0.
failing_device:     .word 0xFFFF, 0xFFFF, 0x0000
counts:
refused_59:         .word 0
refused_5b:         .word 0
refused_above_57:   .word 0
refused_sharing:    .word 0
refused_ioctl:      .word 0
int_2f_calls:       .word 0
raised:             .word 0
answered_ignore:    .word 0
answered_retry:     .word 0
answered_abort:     .word 0
answered_other:     .word 0
given_up:           .word 0
steadied:           .word 0
unsteady:           .word 0
forbidden_in_handler: .word 0
ended:              .word 0
vectors_put_back:   .word 0
break_on_at_end:    .word 0
counts_end:
signature:          .ascii "TALQDOS2"

dos_21_handler:
    cmpb    $0, %cs:raising
    jne     while_raising
dispatch:
    cmp     $0x30, %ah
    je      give_version
    cmp     $0x4C, %ah
    je      program_end
    cmp     $0x57, %ah
    ja      lacking
    cmp     $0x3D, %ah
    jne     1f
    cmp     $2, %al
    ja      sharing
1:  cmp     $0x44, %ah
    jne     2f
    cmp     $7, %al
    ja      ioctl
2:  cmpb    $0, %cs:armed
    je      chain
    cmp     %cs:armed_function, %ah
    je      raise
chain:
    ljmpw   *%cs:previous_21

// A call that comes while a raised critical error has not returned: from
// inside the handler, where DOS 2 takes only 01h to 0Ch, or from a program
// whose handler gave the call up, its stack back above the raised frame.
while_raising:
    push    %bp
    mov     %sp, %bp
    // The caller's stack before its INT 21h: above BP and the return.
    add     $8, %bp
    cmp     %cs:raise_stack, %bp
    pop     %bp
    ja      3f
    cmp     $0x0C, %ah
    jbe     dispatch
    incw    %cs:forbidden_in_handler
    jmp     dispatch
3:  movb    $0, %cs:raising
    incw    %cs:given_up
    cmp     $0x0C, %ah
    ja      4f
    incw    %cs:unsteady
    jmp     dispatch
4:  incw    %cs:steadied
    jmp     dispatch

give_version:
    mov     %cs:version, %ax
    xor     %bx, %bx
    xor     %cx, %cx
    iret

lacking:
    cmp     $0x59, %ah
    jne     5f
    incw    %cs:refused_59
    jmp     7f
5:  cmp     $0x5B, %ah
    jne     6f
    incw    %cs:refused_5b
    jmp     7f
6:  incw    %cs:refused_above_57
7:  xor     %al, %al
    jmp     return_done

sharing:
    incw    %cs:refused_sharing
    mov     $0x0C, %ax
    jmp     return_failed

ioctl:
    incw    %cs:refused_ioctl
    mov     $0x01, %ax
    jmp     return_failed

return_done:
    push    %bp
    mov     %sp, %bp
    andw    $0xFFFE, 6(%bp)
    pop     %bp
    iret

return_failed:
    push    %bp
    mov     %sp, %bp
    orw     $0x0001, 6(%bp)
    pop     %bp
    iret

// The program's end: its vectors of INT 23h and 24h against those DOS kept
// in its prefix when it started, and the break checking it leaves.
program_end:
    push    %ax
    push    %bx
    push    %dx
    push    %ds
    push    %es
    incw    %cs:ended
    mov     $0x62, %ah
    pushf
    lcallw  *%cs:previous_21
    mov     %bx, %ds
    xor     %ax, %ax
    mov     %ax, %es
    mov     %es:0x8C, %ax
    cmp     0x0E, %ax
    jne     8f
    mov     %es:0x8E, %ax
    cmp     0x10, %ax
    jne     8f
    mov     %es:0x90, %ax
    cmp     0x12, %ax
    jne     8f
    mov     %es:0x92, %ax
    cmp     0x14, %ax
    jne     8f
    incw    %cs:vectors_put_back
8:  mov     $0x3300, %ax
    pushf
    lcallw  *%cs:previous_21
    test    %dl, %dl
    jz      9f
    incw    %cs:break_on_at_end
9:  pop     %es
    pop     %ds
    pop     %dx
    pop     %bx
    pop     %ax
    jmp     chain

raise:
    movb    $0, %cs:armed
    movw    $3, %cs:retries_left
raise_again:
    push    %ax
    push    %bx
    push    %cx
    push    %dx
    push    %si
    push    %di
    push    %bp
    push    %ds
    push    %es
    mov     %sp, %cs:raise_stack
    movb    $1, %cs:raising
    incw    %cs:raised
    mov     $0x06, %bl
    cmp     $0x40, %ah
    jne     10f
    or      $0x01, %bl
10: mov     %bl, %ah
    mov     $2, %al
    mov     $0x0002, %di
    mov     $failing_device, %si
    mov     %cs, %bp
    push    %cs
    pop     %ds
    int     $0x24
    movb    $0, %cs:raising
    mov     %al, %cs:answer
    pop     %es
    pop     %ds
    pop     %bp
    pop     %di
    pop     %si
    pop     %dx
    pop     %cx
    pop     %bx
    pop     %ax
    cmpb    $0, %cs:answer
    jne     11f
    incw    %cs:answered_ignore
    jmp     chain
11: cmpb    $1, %cs:answer
    jne     12f
    incw    %cs:answered_retry
    decw    %cs:retries_left
    jnz     raise_again
    jmp     chain
12: cmpb    $2, %cs:answer
    jne     13f
    incw    %cs:answered_abort
    jmp     14f
13: incw    %cs:answered_other
14: mov     $0x4C00, %ax
    ljmpw   *%cs:previous_21

dos_2f_handler:
    incw    %cs:int_2f_calls
    iret
resident_end:

install:
    cld
    mov     $0x81, %si
    call    skip_blanks
    mov     (%si), %al
    cmp     $'F', %al
    je      arm
    cmp     $'P', %al
    je      probe
    cmp     $'R', %al
    je      report
    // The version: a digit, a blank and two digits.
    sub     $'0', %al
    mov     %al, version
    inc     %si
    call    skip_blanks
    call    two_decimal_digits
    mov     %al, version + 1
    call    find_resident
    jne     go_resident
    mov     version, %ax
    mov     %ax, %es:version
    movb    $0, %es:armed
    call    clear_counts
    jmp     done

go_resident:
    push    %cs
    pop     %es
    mov     $0x352F, %ax
    int     $0x21
    mov     %bx, previous_2f
    mov     %es, previous_2f + 2
    mov     $0x3521, %ax
    int     $0x21
    mov     %bx, previous_21
    mov     %es, previous_21 + 2
    push    %cs
    pop     %es
    mov     $0x252F, %ax
    mov     $dos_2f_handler, %dx
    int     $0x21
    mov     $0x2521, %ax
    mov     $dos_21_handler, %dx
    int     $0x21
    mov     $((resident_end - start + 0x100 + 15) / 16), %dx
    mov     $0x3100, %ax
    int     $0x21

// FAIL F: the function after the word.
arm:
    call    skip_word
    call    two_hex_digits
    mov     %al, %bl
    call    find_resident
    jne     not_resident
    mov     %bl, %es:armed_function
    movb    $1, %es:armed
    jmp     done

// REPORT: each count's name and value, then the counts from zero.
report:
    call    find_resident
    jne     not_resident
    mov     $count_names, %bx
    mov     $counts, %di
15: cmp     $counts_end, %di
    je      16f
    mov     %bx, %dx
    call    print_text
    mov     %bx, %si
17: lodsb
    test    %al, %al
    jnz     17b
    mov     %si, %bx
    mov     $' ', %al
    call    print_character
    mov     %es:(%di), %ax
    call    print_decimal
    call    print_line_end
    add     $2, %di
    jmp     15b
16: call    clear_counts
    jmp     done

// PROBE: each service that DOS 2 lacks, called once.
probe:
    push    %cs
    pop     %es
    mov     $probe_table, %bx
18: cmpw    $0, (%bx)
    je      done
    mov     2(%bx), %dx
    call    print_text
    mov     (%bx), %ax
    push    %bx
    cmp     $0x1680, %ax
    jne     19f
    int     $0x2F
    clc
    jmp     20f
19: xor     %cx, %cx
    mov     $3, %bx
    mov     $probe_name, %dx
    int     $0x21
20: pop     %bx
    sbb     %cl, %cl
    push    %ax
    mov     $' ', %al
    call    print_character
    pop     %ax
    call    print_hex
    mov     $' ', %al
    call    print_character
    mov     $'0', %al
    sub     %cl, %al
    call    print_character
    call    print_line_end
    add     $4, %bx
    jmp     18b

not_resident:
    mov     $not_resident_text, %dx
    call    print_text
    mov     $0x4C01, %ax
    int     $0x21

// Ended by INT 20h, which does not pass the resident copy's INT 21h, so
// that the stand-in's own commands are not counted among the programs.
done:
    int     $0x20

// ES: the resident copy's segment; ZF set when there is one.
find_resident:
    push    %bx
    mov     $0x3521, %ax
    int     $0x21
    lea     (signature - dos_21_handler)(%bx), %di
    mov     $signature, %si
    mov     $8, %cx
    repe cmpsb
    pop     %bx
    ret

// Zeroes the counts at ES.
clear_counts:
    mov     $counts, %di
    mov     $((counts_end - counts) / 2), %cx
    xor     %ax, %ax
    rep stosw
    ret

skip_blanks:
    cmpb    $' ', (%si)
    jne     1f
    inc     %si
    jmp     skip_blanks
1:  ret

// Past the word at SI and the blanks after it.
skip_word:
    cmpb    $' ', (%si)
    je      skip_blanks
    cmpb    $0x0D, (%si)
    je      1f
    inc     %si
    jmp     skip_word
1:  ret

// AL: the two decimal digits at SI.
two_decimal_digits:
    lodsb
    sub     $'0', %al
    mov     $10, %ah
    mul     %ah
    mov     %al, %ah
    lodsb
    sub     $'0', %al
    add     %ah, %al
    ret

// AL: the two hex digits at SI, in capitals.
two_hex_digits:
    call    hex_digit
    mov     $16, %ah
    mul     %ah
    mov     %al, %ah
    call    hex_digit
    add     %ah, %al
    ret
hex_digit:
    lodsb
    sub     $'0', %al
    cmp     $9, %al
    jbe     1f
    sub     $('A' - '0' - 10), %al
1:  ret

// Prints the text at DX, ended by a NUL, on standard output.
print_text:
    push    %ax
    push    %bx
    push    %cx
    push    %si
    mov     %dx, %si
    xor     %cx, %cx
1:  lodsb
    test    %al, %al
    jz      2f
    inc     %cx
    jmp     1b
2:  mov     $1, %bx
    mov     $0x40, %ah
    int     $0x21
    pop     %si
    pop     %cx
    pop     %bx
    pop     %ax
    ret

print_character:
    push    %dx
    mov     %al, character
    mov     $character, %dx
    call    print_text
    pop     %dx
    ret

print_line_end:
    push    %dx
    mov     $line_end, %dx
    call    print_text
    pop     %dx
    ret

// Prints AX in decimal.
print_decimal:
    push    %bx
    push    %cx
    push    %dx
    mov     $10, %bx
    xor     %cx, %cx
1:  xor     %dx, %dx
    div     %bx
    push    %dx
    inc     %cx
    test    %ax, %ax
    jnz     1b
2:  pop     %ax
    add     $'0', %al
    call    print_character
    loop    2b
    pop     %dx
    pop     %cx
    pop     %bx
    ret

// Prints AX as four hex digits.
print_hex:
    push    %bx
    push    %cx
    mov     %ax, %bx
    mov     $4, %cx
1:  rol     $4, %bx
    mov     %bl, %al
    and     $0x0F, %al
    add     $'0', %al
    cmp     $'9', %al
    jbe     2f
    add     $('A' - '0' - 10), %al
2:  call    print_character
    loop    1b
    pop     %cx
    pop     %bx
    ret

// The names of the counts, in their order.
count_names:
    .asciz  "refused-59"
    .asciz  "refused-5B"
    .asciz  "refused-above-57"
    .asciz  "refused-sharing"
    .asciz  "refused-ioctl"
    .asciz  "int-2F-calls"
    .asciz  "critical-errors-raised"
    .asciz  "answered-ignore"
    .asciz  "answered-retry"
    .asciz  "answered-abort"
    .asciz  "answered-other"
    .asciz  "calls-given-up"
    .asciz  "steadied"
    .asciz  "left-unsteady"
    .asciz  "forbidden-in-handler"
    .asciz  "programs-ended"
    .asciz  "vectors-put-back"
    .asciz  "break-on-at-end"

// The probe's services: AX, and the name printed.
    .balign 2
probe_table:
    .word   0x5900, probe_59
    .word   0x5B00, probe_5b
    .word   0x6000, probe_60
    .word   0x3D40, probe_sharing
    .word   0x4408, probe_ioctl
    .word   0x1680, probe_2f
    .word   0
probe_59:       .asciz "extended-error"
probe_5b:       .asciz "create-new"
probe_60:       .asciz "full-name"
probe_sharing:  .asciz "open-deny-none"
probe_ioctl:    .asciz "ioctl-removable"
probe_2f:       .asciz "int-2F-release"
probe_name:     .asciz "C:\\DOSTWO.COM"
not_resident_text: .asciz "DOSTWO is not resident\r\n"
line_end:       .asciz "\r\n"
character:      .byte 0, 0
    .section .note.GNU-stack, "", @progbits
