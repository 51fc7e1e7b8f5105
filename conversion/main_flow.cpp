// The one pass: amount file, words, result file.

#include "conversion/amount_words.h"
#include "conversion/file_channel.h"
#include "conversion/group_words.h"
#include "conversion/main_flow.h"
#include "failure/run_end.h"
#include "numbers/amount_field.h"

void run_conversion() {
    open_channel(1, "MONTO.TXT", channel_mode::reading);
    read_amount_field();
    close_channel(1);
    init_word_tables();
    convert_amount();
    // The result file is touched only now that the words are complete.
    open_channel(1, "TEXTO", channel_mode::writing);
    write_line(1, result_text);
    close_channel(1);
    end_run();
}
