// Console output and the end of the process.

#include <cerrno>
#include <unistd.h>

#include "platform/platform.h"

void write_console(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        ssize_t taken;
        do taken = write(STDOUT_FILENO, bytes + i, 1);
        while (taken < 0 && errno == EINTR);
        // A console that refuses output has no one to tell.
        if (taken <= 0) return;
    }
}

void end_process(int status) {
    _exit(status);
}
