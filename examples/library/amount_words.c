/* Usage: amount_words AMOUNT
 * Prints the words of AMOUNT as talquiro writes them to TEXTO, without the
 * CR LF that ends the line, calling libtalquiro in the program itself: no
 * file is written, no process started. On a failure it prints the failure's
 * number and message on standard error and ends with that number, as
 * talquiro would. AMOUNT is the text that MONTO.TXT would hold.
 *
 *     cc -o amount_words amount_words.c $(pkg-config --cflags --libs talquiro)
 */
#include <stdio.h>
#include <string.h>

#include <talquiro.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fputs("usage: amount_words AMOUNT\n", stderr);
        return 2;
    }
    char line[TALQUIRO_LONGEST_LINE];
    size_t length = 0;
    const int failure = talquiro_words(argv[1], strlen(argv[1]), line, sizeof line, &length);
    if (failure != 0) {
        fprintf(stderr, "talquiro failed with status %d\n%s\n", failure, talquiro_message(failure));
        return failure;
    }
    /* The line ends with CR LF; the words before it may end with a blank,
     * which is kept. */
    printf("%.*s\n", (int)(length - 2), line);
    return 0;
}
