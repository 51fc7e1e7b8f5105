// Where the program lies, and the end of the process.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/interrupted.h"
#include "platform/platform.h"

// The first byte of the program's image, placed by the linker.
extern "C" const char __executable_start[];

uint16_t system_version() {
    return 0xFFFF;
}

uint16_t code_base() {
    // The 64 KiB block where the system placed the program's code.
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__executable_start) >> 16);
}

void end_process(int status) {
    _exit(status);
}

void pause_for(unsigned milliseconds) {
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000};
    retry_interrupted([&] { return nanosleep(&left, &left); });
}

uint32_t clock_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_nsec / 1'000'000);
}

uint32_t varying_seed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Knuth's multiplicative constant spreads the process id over the bits
    // that runs started in the same nanosecond would have alike.
    return static_cast<uint32_t>(getpid()) * 2654435761u ^ static_cast<uint32_t>(now.tv_nsec) ^
           static_cast<uint32_t>(now.tv_sec);
}

void prepare_process() {
    for (int handle = STDIN_FILENO; handle <= STDERR_FILENO; ++handle) {
        if (retry_interrupted([&] { return fcntl(handle, F_GETFD); }) >= 0 || errno != EBADF) continue;
        // The lowest free descriptor is the missing one: the lower ones are
        // all open by now.
        const int flags = handle == STDIN_FILENO ? O_RDONLY : O_WRONLY;
        const int opened = retry_interrupted([&] { return open("/dev/null", flags); });
        if (opened >= 0 && opened != handle) close(opened);
    }
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
}
