// KEYS.COM: puts keystrokes into the BIOS keyboard buffer, as if struck.
//   KEYS 0 TEXT    puts the characters of TEXT there now;
//   KEYS N TEXT    puts them there after N timer ticks (about 55 ms each),
//                  from a timer handler that stays resident: a later KEYS
//                  finds it by its signature and hands it the new keys;
//   KEYS ?         reads every waiting keystroke and prints how many there
//                  were, on standard output.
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
2:  jcxz    3f
    push    %cx
    mov     %cs:(%si), %cl
    xor     %ch, %ch
    mov     $0x05, %ah
    int     $0x16
    pop     %cx
    inc     %si
    dec     %cx
    jmp     2b
3:  pop     %si
    pop     %cx
    pop     %ax
1:  iret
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
    cmp     $64, %cx
    je      7f
    stosb
    inc     %cx
    jmp     6b
7:  mov     %cx, key_count
    test    %bx, %bx
    jnz     later

    // Now: each key into the buffer.
    mov     $keys, %si
8:  jcxz    done
    push    %cx
    lodsb
    mov     %al, %cl
    xor     %ch, %ch
    mov     $0x05, %ah
    int     $0x16
    pop     %cx
    dec     %cx
    jmp     8b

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

count_keys:
    xor     %cx, %cx
9:  mov     $0x01, %ah
    int     $0x16
    jz      10f
    xor     %ah, %ah
    int     $0x16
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

skip_blanks:
    cmpb    $' ', (%si)
    jne     1f
    inc     %si
    jmp     skip_blanks
1:  ret

install_ticks:  .word 0
count_text:     .ascii "00\r\n"
    .section .note.GNU-stack, "", @progbits
