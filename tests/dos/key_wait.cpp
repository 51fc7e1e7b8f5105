// KEYWAIT.COM: the platform layer's key wait on the console: prints a
// prompt, waits for a key, prints "key" and a line end; ends with status 3.
// Run without a console, it prints "no console" instead of waiting.

#include "platform/platform.h"
#include "tests/dos/test_output.h"

int main(int, char**) {
    prepare_process();
    console_settings settings{};
    if (!handle_is_console(standard_handle::input) || !handle_is_console(standard_handle::output) ||
        !read_console_settings(settings)) {
        print("no console\r\n");
        return 3;
    }
    print("waiting:");
    wait_for_key(settings, 100);
    print("key\r\n");
    return 3;
}
