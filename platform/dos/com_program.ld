/* A .COM program: one segment that DOS loads at offset 0x100, after the
   program segment prefix. The image holds code, constants, the static
   constructors and initialised data; the zeroed data and the stack follow it
   in memory only, and the start-up code clears the former. The link makes
   an ELF file, where it can drop the sections that nothing uses, and
   objcopy -O binary makes the program of its image. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(start)
SECTIONS
{
    /* The program segment prefix that DOS puts in front of the program. */
    program_segment_prefix = 0;
    . = 0x100;
    .text : {
        KEEP(*(.start))
        *(.text .text.*)
    }
    /* The tool's version, which nothing reads, is kept for whoever looks
       into the program for it. */
    .rodata : {
        KEEP(*(.rodata.talquiro_version))
        *(.rodata .rodata.*)
    }
    .init_array : {
        init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
        KEEP(*(.init_array .ctors))
        init_array_end = .;
    }
    .data : { *(.data .data.*) }
    image_end = .;
    .bss (NOLOAD) : {
        . = ALIGN(4);
        bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(16);
        bss_end = .;
    }
    /* The stack, whose top must stay within the segment. */
    stack_top = bss_end + 8192;
    stack_paragraphs = (stack_top + 15) >> 4;
    ASSERT(stack_top <= 0xFFF0, "code, data and stack do not fit one 64 KiB segment")
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .fini_array.* .dtors .dtors.*) }
}
