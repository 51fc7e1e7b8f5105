// Where the program lies, breaks from the console, and the end of the process.

#include <atomic>
#include <cstdint>
#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/replacing.h"

namespace {

// Held by the main thread from the cut of the result file to its close, and
// taken by a break before it ends the run.
SRWLOCK replacing = SRWLOCK_INIT;
system_handle file_being_replaced = no_handle;

// A break came, and is waiting for the replacing to end or ending the run.
std::atomic<bool> break_arrived{false};

// The system calls this in a thread of its own, while the main thread goes
// on. Every event ends the run as the system ends a console program on a
// break, with its status, which no run that ends by itself has; the system
// would otherwise end some programs with 0, which reads as success.
// TerminateProcess, not ExitProcess: the main thread may be stopped holding
// a lock that the libraries would need on their way out.
BOOL WINAPI end_run_on_console_event(DWORD) {
    break_arrived = true;
    AcquireSRWLockExclusive(&replacing);
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

// The start of the C and C++ run time, where the system would otherwise
// hand the program over.
extern "C" int mainCRTStartup();

// The program's entry point (the link names it): the break handler is in
// place before the run time starts, so that a break that comes while it
// starts already ends the run with a break's status, never with 0. What
// comes before this, the system's own loading of the program, is beyond
// any program's reach. The system may enter with the stack aligned to 4
// bytes only.
extern "C" [[gnu::used, gnu::force_align_arg_pointer]] int talquiro_entry() {
    SetConsoleCtrlHandler(end_run_on_console_event, TRUE);
    return mainCRTStartup();
}

uint16_t system_version() {
    return 0xFFFF;
}

uint16_t code_base() {
    // The 64 KiB block where the system placed the program's image.
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)) >> 16);
}

void end_process(int status) {
    // A break that waited for the result file's close ends the run as a break.
    if (break_arrived) ExitProcess(STATUS_CONTROL_C_EXIT);
    ExitProcess(static_cast<UINT>(status));
}

void pause_for(unsigned milliseconds) {
    Sleep(milliseconds);
}

void start_of_replacing(system_handle file) {
    // Only one file is replaced at a time; the first cut holds until its close.
    if (file_being_replaced != no_handle) return;
    AcquireSRWLockExclusive(&replacing);
    file_being_replaced = file;
}

void end_of_replacing(system_handle file) {
    if (file == no_handle || file != file_being_replaced) return;
    file_being_replaced = no_handle;
    ReleaseSRWLockExclusive(&replacing);
}

uint32_t clock_ms() {
    return GetTickCount();
}

uint32_t varying_seed() {
    // Knuth's multiplicative constant spreads the process id over the bits
    // that the milliseconds since the system's start leave alike.
    return GetCurrentProcessId() * 2654435761u ^ GetTickCount();
}

void prepare_process() {
    // A failing medium is answered to the call that met it, with no window
    // asking the user what to do: the failure report tells what happened.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // The break handler is in place from the entry point on, for the whole
    // run; the key wait puts a handler of its own before it. A process
    // started with Ctrl-C ignored is not sent one, and stays so.
    constexpr DWORD handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (const DWORD which : handles) {
        const HANDLE handle = GetStdHandle(which);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
        const HANDLE null_device =
            CreateFileA("NUL", which == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (null_device != INVALID_HANDLE_VALUE) SetStdHandle(which, null_device);
    }
}
