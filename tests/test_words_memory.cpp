// No memory for the words' text: the conversion fails with 14, as the field
// does, instead of ending the process some other way.

#include <gtest/gtest.h>
#include <string>

#include "conversion/amount_words.h"
#include "conversion/group_words.h"
#include "tests/failing_allocation.h"
#include "tests/failure_capture.h"

namespace {

TEST(WordsText, NoMemoryForItFailsWith14) {
    init_word_tables();
    // Amounts with a fixed text, with scales, and with cents.
    for (const double value : {1.0, 1234.56, 999999999999.0}) {
        SCOPED_TRACE(value);
        amount = value;
        // Without room of its own, the text needs memory at once.
        std::string().swap(result_text);
        allocations_fail = true;
        const failure_code failure = failure_of([] { convert_amount(); });
        allocations_fail = false;
        EXPECT_EQ(failure, 14);
    }
}

}  // namespace
