/*
 * A C program that calls the library as a caller on Windows does: at the
 * x87 unit's 53-bit precision, a Windows process's own, where there is an
 * x87 unit. Each amount's line or failure must be the one the tool gives,
 * and the precision must be as it was after each call. Prints what differs;
 * exits with 0 when nothing does.
 */
#include <stdio.h>
#include <string.h>

#include "talquiro.h"

struct amount_case {
    const char *amount_file;
    int status;
    const char *line;
};

/* Cents and ties that the 53-bit precision would round otherwise. */
static const struct amount_case cases[] = {
    {"0.995\r\n", 0, "  $  CON 99/100\r\n"},
    {"1234.565\r\n", 0, "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 57/100\r\n"},
    {"999999999999.995", 0,
     "  $  NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
     "NOVECIENTOS NOVENTA Y NUEVE CON 99/100\r\n"},
    {"2.675", 0, "  $  DOS CON 67/100\r\n"},
    {"1.005", 0, "  $  UN CON 0/100\r\n"},
    {"0.285", 0, "  $  CON 28/100\r\n"},
    {"123456789.125", 0,
     "  $  CIENTO VEINTITRES MILLONES CUATROCIENTOS CINCUENTA Y SEIS MIL SETESCIENTOS OCHENTA Y NUEVE CON 13/100\r\n"},
    {"1D400", 6, NULL},
    {"", 62, NULL},
};

static unsigned short x87_control(void) {
    unsigned short control = 0;
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fnstcw %0" : "=m"(control));
#endif
    return control;
}

int main(void) {
    int differing = 0;
    size_t index;
#if defined(__i386__) || defined(__x86_64__)
    /* 53-bit precision, to nearest, every fault masked. */
    const unsigned short windows_precision = 0x027F;
    __asm__ volatile("fldcw %0" : : "m"(windows_precision));
#endif
    for (index = 0; index < sizeof cases / sizeof cases[0]; ++index) {
        const struct amount_case *expected = &cases[index];
        char line[TALQUIRO_LONGEST_LINE];
        size_t length = 0;
        const unsigned short before = x87_control();
        const int status = talquiro_words(expected->amount_file, strlen(expected->amount_file), line, sizeof line,
                                          &length);
        if (x87_control() != before) {
            printf("%s: the x87 control word became %04X\n", expected->amount_file, x87_control());
            ++differing;
        }
        if (status != expected->status) {
            printf("%s: status %d (%s), not %d\n", expected->amount_file, status,
                   talquiro_message(status) ? talquiro_message(status) : "no message", expected->status);
            ++differing;
        } else if (status == 0 && (length != strlen(expected->line) || memcmp(line, expected->line, length) != 0)) {
            printf("%s: \"%.*s\"\n", expected->amount_file, (int)length, line);
            ++differing;
        }
    }
    if (strcmp(talquiro_message(6), "Overflow") != 0) {
        printf("6 is not \"Overflow\"\n");
        ++differing;
    }
    printf("library_caller: talquiro %s, %d of %d amounts differ\n", talquiro_version(), differing,
           (int)(sizeof cases / sizeof cases[0]));
    return differing != 0;
}
