// KEYS.COM: puts keystrokes into the BIOS keyboard buffer, as if struck.
//   KEYS 0 TEXT    puts the characters of TEXT there now;
//   KEYS N TEXT    puts them there after N timer ticks (about 55 ms each),
//                  from a timer handler that stays resident: a later KEYS
//                  finds it by its signature and hands it the new keys;
//   KEYS ?         reads every byte that the console's input holds and
//                  prints how many there were, on standard output.
// In TEXT, ^ and two hexadecimal digits are the keystroke of character 0
// and that scan code: ^3B is F1, ^00 the keystroke 0000h that the BIOS puts
// into the buffer for Ctrl-Break.
// Written in assembly alone, so that the resident part is the first bytes
// of the program and stays small.

    .code16
    .section .start, "ax"
    .globl start
start:
    jmp     install

    .balign 2
previous_timer:     .word 0, 0
signature:          .ascii "TALQKEYS"
ticks_left:         .word 0
key_count:          .word 0
keys:               .space 64

// Runs on every timer tick, after the handler found before it.
timer_handler:
    pushf
    lcall   *%cs:previous_timer
    cmpw    $0, %cs:ticks_left
    je      1f
    decw    %cs:ticks_left
    jnz     1f
    push    %ax
    push    %cx
    push    %si
    mov     $keys, %si
    mov     %cs:key_count, %cx
    call    put_keys
    pop     %si
    pop     %cx
    pop     %ax
1:  iret

// Puts the CX bytes of keys from CS:SI on into the BIOS buffer: a byte 0
// and the byte after it are one keystroke, of character 0 and that scan
// code; any other byte is a keystroke of that character.
put_keys:
    jcxz    3f
2:  mov     %cs:(%si), %al
    inc     %si
    xor     %ah, %ah
    test    %al, %al
    jnz     4f
    mov     %cs:(%si), %ah
    inc     %si
    dec     %cx
4:  push    %cx
    mov     %ax, %cx
    mov     $0x05, %ah
    int     $0x16
    pop     %cx
    loop    2b
3:  ret
resident_end:

install:
    cld
    mov     $0x81, %si
    call    skip_blanks
    cmpb    $'?', (%si)
    je      count_keys
    // The tick count, in decimal.
    xor     %bx, %bx
4:  mov     (%si), %al
    sub     $'0', %al
    cmp     $9, %al
    ja      5f
    xor     %ah, %ah
    imul    $10, %bx, %bx
    add     %ax, %bx
    inc     %si
    jmp     4b
5:  call    skip_blanks
    // The keys: the rest of the tail, up to its CR.
    mov     $keys, %di
    xor     %cx, %cx
6:  lodsb
    cmp     $0x0D, %al
    je      7f
    cmp     $63, %cx
    jae     7f
    cmp     $'^', %al
    je      11f
    stosb
    inc     %cx
    jmp     6b
    // A byte 0, then the scan code of the two digits.
11: xor     %al, %al
    stosb
    call    hexadecimal_digit
    mov     %al, %ah
    shl     $4, %ah
    call    hexadecimal_digit
    or      %ah, %al
    stosb
    add     $2, %cx
    jmp     6b
7:  mov     %cx, key_count
    test    %bx, %bx
    jnz     later

    // Now: each key into the buffer.
    mov     $keys, %si
    call    put_keys
    jmp     done

later:
    mov     %bx, install_ticks
    mov     $0x351C, %ax
    int     $0x21
    // ES:BX: the timer handler now; ours, if resident, has its signature
    // at the same place before it as here.
    lea     (signature - timer_handler)(%bx), %di
    mov     $signature, %si
    mov     $8, %cx
    repe cmpsb
    jne     resident
    // Hand the keys over to the resident copy, with the timer held off.
    cli
    mov     key_count, %cx
    mov     %cx, %es:key_count
    mov     $keys, %si
    mov     $keys, %di
    rep movsb
    mov     install_ticks, %ax
    mov     %ax, %es:ticks_left
    sti
    push    %cs
    pop     %es
done:
    mov     $0x4C00, %ax
    int     $0x21

// ES:BX: the handler found, which ours calls first.
resident:
    mov     %bx, previous_timer
    mov     %es, previous_timer + 2
    push    %cs
    pop     %es
    mov     install_ticks, %ax
    mov     %ax, ticks_left
    mov     $0x251C, %ax
    mov     $timer_handler, %dx
    int     $0x21
    mov     $((resident_end - start + 0x100 + 15) / 16), %dx
    mov     $0x3100, %ax
    int     $0x21

// Through DOS's direct console input, which neither waits nor checks for
// a break, so that a byte that the console holds back counts too: the
// scan code of a function key whose 0 was read.
count_keys:
    xor     %cx, %cx
9:  mov     $0x06, %ah
    mov     $0xFF, %dl
    int     $0x21
    jz      10f
    inc     %cx
    jmp     9b
    // Up to 99 keys, in decimal, and a line end.
10: mov     %cx, %ax
    mov     $10, %bl
    div     %bl
    add     $0x3030, %ax
    mov     %ax, count_text
    mov     $count_text, %dx
    mov     $4, %cx
    mov     $1, %bx
    mov     $0x40, %ah
    int     $0x21
    jmp     done

// The value of the hexadecimal digit at SI, in AL; SI moves past it.
hexadecimal_digit:
    lodsb
    sub     $'0', %al
    cmp     $9, %al
    jbe     1f
    sub     $('A' - '0' - 10), %al
1:  ret

skip_blanks:
    cmpb    $' ', (%si)
    jne     1f
    inc     %si
    jmp     skip_blanks
1:  ret

install_ticks:  .word 0
count_text:     .ascii "00\r\n"
    .section .note.GNU-stack, "", @progbits
