// A process for the break tests to end from the console: it readies itself
// as talquiro does and says so on standard output; then it waits, or first
// replaces a file slowly, as the run replaces the result file at its close.
// Usage: talquiro_break_child [FILE | early]
// With "early" it says so and waits while the C++ run time starts, before
// main, for a break that must find the handler there already.

#include <cstring>
#include <windows.h>

#include "platform/platform.h"

namespace {

void say(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
}

// Runs as the run time starts, with the other static constructors.
[[maybe_unused]] const bool waited_early = [] {
    if (std::strstr(GetCommandLineA(), " early") != nullptr) {
        say("early\n");
        Sleep(20'000);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    prepare_process();
    if (argc == 2 && std::strcmp(argv[1], "early") != 0) {
        system_handle file = no_handle;
        file_facts facts{};
        if (open_existing(argv[1], file_access::writing, file, facts) != outcome::done) return 2;
        constexpr char line[] = "  $  CINCO \r\n";
        const auto* bytes = reinterpret_cast<const uint8_t*>(line);
        size_t written = 0;
        cut_file(file);
        say("cut\n");
        // A break comes during this pause, and waits for the close.
        pause_for(1000);
        write_block(file, bytes, sizeof line - 1, written);
        close_file(file);
    } else {
        say("ready\n");
    }
    pause_for(20'000);
    end_process(0);
}
