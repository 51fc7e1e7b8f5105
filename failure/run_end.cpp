// The end of a run.

#include "conversion/file_channel.h"
#include "failure/run_end.h"
#include "platform/platform.h"

void end_run() {
    close_all_channels();
    end_process(recorded_failure < 0x100 ? recorded_failure : 255);
}
