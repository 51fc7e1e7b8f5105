/*
 * libtalquiro: the words of a money amount, as the talquiro tool writes
 * them, inside the calling program. C and C++.
 *
 * Every function may be called from any number of threads at once: none
 * does any input or output, allocates memory or keeps anything between
 * calls, and each leaves the caller's floating-point state (the x87 control
 * and status words, MXCSR, FPCR and FPSR) as it found it, which has no
 * effect on the words either.
 */
#ifndef TALQUIRO_H
#define TALQUIRO_H

#include <stddef.h>

#if defined(TALQUIRO_BUILDING_LIBRARY) && defined(_WIN32)
#define TALQUIRO_API __declspec(dllexport)
#elif defined(TALQUIRO_BUILDING_LIBRARY)
#define TALQUIRO_API __attribute__((visibility("default")))
#else
#define TALQUIRO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The longest line talquiro_words writes, CR LF included: 165 bytes of
 * words and 2 of line end. A line buffer of this size always suffices.
 */
#define TALQUIRO_LONGEST_LINE 167

/*
 * What talquiro_words returns, beside 0 and the tool's failure numbers
 * (which lie from 1 to 255), when the call itself is refused: the line
 * buffer's capacity is below TALQUIRO_LONGEST_LINE; or `line` or `length`
 * is NULL, or `amount_file` is NULL while `size` is not 0.
 */
#define TALQUIRO_LINE_TOO_SHORT (-1)
#define TALQUIRO_NULL_ARGUMENT (-2)

/*
 * Reads the `size` bytes at `amount_file` as the tool reads its amount file,
 * MONTO.TXT (a byte-order mark, UTF-16, the first field, the 0x1A that ends
 * the text ...), and converts the amount. On success returns 0, puts the
 * line the tool would write to TEXTO, CR LF included, into `line` and its
 * length into `*length`; the line is not NUL-terminated. Otherwise returns
 * the number the tool would end with (62 for an empty file, 13 for a field
 * that is no number, 6 for an amount too large ...; talquiro_message names
 * it) or one of the refusals above, and writes nothing at all, neither to
 * `line` nor to `*length`. Requires `capacity` >= TALQUIRO_LONGEST_LINE:
 * a capacity below it is refused, whatever the amount, so that no line is
 * ever cut.
 */
TALQUIRO_API int talquiro_words(const void *amount_file, size_t size, char *line, size_t capacity, size_t *length);

/*
 * The text the tool reports for a failure number that talquiro_words
 * returns ("Overflow" for 6), NUL-terminated and static; NULL for 0, for
 * the refusals and for any number that is not one of the tool's failures.
 */
TALQUIRO_API const char *talquiro_message(int failure);

/*
 * The library's version, "MAJOR.MINOR.PATCH", NUL-terminated and static.
 */
TALQUIRO_API const char *talquiro_version(void);

#ifdef __cplusplus
}
#endif

#endif
