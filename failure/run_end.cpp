// The end of a run: the key prompt and the exit status.

#include "failure/message_table.h"
#include "failure/run_end.h"

namespace {

// Writes the NUL-ended text to the console.
void write_text(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    write_console(text, length);
}

}  // namespace

int exit_status(failure_code last) {
    // Only a successful run ends with 0, so that a caller can tell a failure
    // from a result file that was written.
    if (last < ordinary_limit) return last;
    return 255;
}

bool shows_key_prompt(failure_code last, const console_state& console) {
    return last != no_failure && last < ordinary_limit && console.input_is_console && console.output_is_console;
}

// The pause between the prompt and the wait: the keys struck while the
// report appears and during the pause are discarded.
constexpr unsigned key_wait_pause_ms = 100;

void end_run(failure_code last, const console_state& console) {
    if (shows_key_prompt(last, console)) {
        // The wait puts the usual settings back, whatever happens to the key,
        // and also before a signal that arrives during it ends the process.
        write_text(line_end);
        write_text(find_message(piece_class, prompt_piece));
        wait_for_key(console.usual_settings, key_wait_pause_ms);
        write_text(line_end);
    }
    end_process(exit_status(last));
}
