// The start of the process, before the main flow.

#include "arithmetic/extended.h"
#include "conversion/command_line.h"
#include "conversion/main_flow.h"
#include "failure/report.h"
#include "platform/platform.h"

// "talquiro VERSION", written by the build (cmake/version.cpp.in).
extern const char talquiro_version[];

namespace {

// A first argument of --help or --version (and /? where options begin with
// a slash) is answered on standard output, touching no file, and the run
// ends with 0; any other is ignored, as is one longer than any request.
void answer_request(int count, char** values) {
    char text[16];
    const size_t length = first_argument(count, values, text, sizeof text);
    if (length > sizeof text) return;
    const command_conventions conventions = system_conventions();
    switch (request_of(text, length, conventions.slash_options)) {
    case command_request::conversion: return;
    case command_request::usage: show_usage(conventions); break;
    case command_request::version: show_version(talquiro_version, conventions); break;
    }
    end_process(0);
}

}  // namespace

// The system sets up the stack and the program's memory before the program
// runs and refuses to start it where they do not fit (on DOS the start-up
// code does), so neither is checked here; only the system's version is. The
// arithmetic and the file services hand their faults and refusals back, so
// nothing is installed and nothing needs putting back at the end.
int main(int count, char** values) {
    prepare_process();
    set_arithmetic_settings();

    // A DOS too old for the services the tool needs (version 2.10) hears so
    // and nothing more.
    constexpr uint16_t minimum_system_version = 0x020A;
    if (system_version() < minimum_system_version) {
        report_failure(too_old_system, 0);
        end_run(too_old_system, console_state{});
    }
    answer_request(count, values);

    console_state console{};
    console.output_is_console = handle_is_console(standard_handle::output);
    console.input_is_console = handle_is_console(standard_handle::input);
    // The system stops the program whenever its user asks from the console,
    // whatever it is doing, and the program asks for no other treatment; what
    // the key prompt changes and puts back, also when such a signal arrives
    // during the wait, is the console's settings. A console whose settings
    // cannot be kept gets no wait that changes them.
    if (console.input_is_console && !read_console_settings(console.usual_settings)) console.input_is_console = false;

    run_conversion(console);
}
