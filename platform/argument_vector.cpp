// The command line as the C run time split it for main, on the systems whose
// start-up code does that (Linux and Windows); DOS reads its command tail
// itself (platform/dos/arguments.cpp).

#include "platform/platform.h"

size_t first_argument(int count, char** values, char* text, size_t capacity) {
    if (count < 2 || values[1] == nullptr) return 0;
    size_t length = 0;
    for (const char* each = values[1]; *each != '\0'; ++each, ++length)
        if (length < capacity) text[length] = *each;
    return length;
}
