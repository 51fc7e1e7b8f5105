// The end of a run: the key prompt and the exit status.

#include "conversion/file_channel.h"
#include "failure/location.h"
#include "failure/message_table.h"
#include "failure/run_end.h"

failure_code recorded_failure = 0;
bool input_not_console = true;
bool output_not_console = true;
console_settings saved_break_setting{};

namespace {

// The wait puts saved_break_setting back, whatever happens to the key, and
// also before a signal that arrives during it ends the process.
void key_prompt() {
    write_text(line_end);
    write_text(find_message(piece_class, prompt_piece));
    wait_for_key(saved_break_setting);
    write_text(line_end);
}

// Only a successful run ends with 0, so that a caller can tell a failure
// from a result file that was written.
int exit_status() {
    if (recorded_failure < 0x100) return recorded_failure;
    return 255;
}

}  // namespace

void end_run() {
    // A failure of the clean-up is placed at the end of the main flow.
    step_in_progress = main_flow_step::end;
    close_all_channels();
    if (recorded_failure != 0 && recorded_failure < 0x9800 && !input_not_console && !output_not_console)
        key_prompt();
    end_process(exit_status());
}

void end_after_system_failure() {
    step_in_progress = main_flow_step::end;
    close_all_channels();
    end_process(255);
}
