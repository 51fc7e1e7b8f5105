#pragma once
// The one place where the POSIX layer meets a signal that interrupts a call.

#include <cerrno>

// Calls `call` again for as long as it fails with EINTR, and returns its
// last answer; `call` returns -1 and sets errno when it fails.
template <typename system_call>
auto retry_interrupted(system_call call) {
    for (;;) {
        const auto answer = call();
        if (answer != -1 || errno != EINTR) return answer;
    }
}
