// The command line as the process received it.

#include "platform/platform.h"

size_t first_argument(int count, char** values, char* text, size_t capacity) {
    if (count < 2 || values[1] == nullptr) return 0;
    size_t length = 0;
    for (const char* each = values[1]; *each != '\0'; ++each, ++length)
        if (length < capacity) text[length] = *each;
    return length;
}

command_conventions system_conventions() {
    return {"\n", false};
}
