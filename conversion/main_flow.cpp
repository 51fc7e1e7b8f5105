// The one pass: amount file, words, result file.

#include "conversion/amount_words.h"
#include "conversion/file_channel.h"
#include "conversion/group_words.h"
#include "conversion/main_flow.h"
#include "failure/location.h"
#include "failure/run_end.h"
#include "numbers/amount_field.h"

void run_conversion() {
    step_in_progress = main_flow_step::open_amount;
    open_channel(1, "MONTO.TXT", channel_mode::reading);
    step_in_progress = main_flow_step::read_amount;
    read_amount_field();
    step_in_progress = main_flow_step::close_amount;
    close_channel(1);
    step_in_progress = main_flow_step::fill_word_tables;
    init_word_tables();
    step_in_progress = main_flow_step::convert_amount;
    convert_amount();
    // The result file is touched only now that the words are complete.
    step_in_progress = main_flow_step::open_result;
    open_channel(1, "TEXTO", channel_mode::writing);
    step_in_progress = main_flow_step::write_line;
    write_line(1, result_text);
    step_in_progress = main_flow_step::close_result;
    close_channel(1);
    end_run();
}
