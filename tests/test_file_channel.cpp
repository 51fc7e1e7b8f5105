// The channel inside the process: the write path with its full buffer and
// its pending cut, and the failures that leave no channel open behind them.

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "amount/amount_field.h"
#include "files/file_channel.h"
#include "tests/in_scratch_directory.h"

namespace {

class file_channel_test : public in_scratch_directory {
protected:
    void TearDown() override {
        // Whatever a test left open is closed.
        (void)close_channel(channel);
        in_scratch_directory::TearDown();
    }

    std::string result_file() const { return scratch->read("TEXTO").value_or("(none)"); }

    file_channel channel{};
    file_read read{};
};

// The buffer holds 512 bytes: a line of up to 510 characters reaches the
// file only at the close, in one write after the cut; a longer one goes out
// in 512-byte writes as the buffer fills, the first of them after the cut.
TEST_F(file_channel_test, FullBufferIsWrittenAfterTheCut) {
    const std::string old_content(2000, 'o');
    const struct {
        size_t length;
        size_t before_close;  // what the file holds once the line is in the channel
    } cases[] = {
        {0, old_content.size()},   {510, old_content.size()}, {511, 512},
        {600, 512},                {1022, 512},               {1023, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        scratch->write("TEXTO", old_content);
        const std::string text(c.length, 'w');
        ASSERT_EQ(open_channel(channel, "TEXTO", channel_mode::writing, read), 0);
        ASSERT_EQ(write_line(channel, text), 0);
        const std::string before_close = result_file();
        EXPECT_EQ(before_close.size(), c.before_close);
        if (c.before_close < old_content.size()) {
            EXPECT_EQ(before_close, (text + "\r\n").substr(0, c.before_close));
        }
        ASSERT_EQ(close_channel(channel), 0);
        EXPECT_EQ(result_file(), text + "\r\n");
        EXPECT_FALSE(channel.open);
    }
}

// The old content stays until the first flush; a missing file is created
// empty at the opening.
TEST_F(file_channel_test, OpeningKeepsTheOldContent) {
    scratch->write("TEXTO", "old words");
    ASSERT_EQ(open_channel(channel, "TEXTO", channel_mode::writing, read), 0);
    EXPECT_EQ(result_file(), "old words");
    ASSERT_EQ(close_channel(channel), 0);
    EXPECT_EQ(result_file(), "");
    // A channel that is not open is left as it is.
    EXPECT_EQ(close_channel(channel), 0);

    ASSERT_EQ(open_channel(channel, "TEXTO2", channel_mode::writing, read), 0);
    EXPECT_EQ(scratch->read("TEXTO2"), "");
    ASSERT_EQ(close_channel(channel), 0);
}

// A reader that another program interrupts: after its reading, the amount
// file is rewritten with the next of the contents, as long as there is one.
struct interrupting_writer {
    const scratch_directory* scratch;
    std::vector<std::string> contents;
    size_t readings;
};
interrupting_writer writer{};

failure_code read_then_rewrite(byte_source& source, double& value) {
    const failure_code failure = read_amount_field(source, value);
    if (writer.readings < writer.contents.size()) writer.scratch->write("MONTO.TXT", writer.contents[writer.readings]);
    ++writer.readings;
    return failure;
}

// A file that changed during its reading is read again from its start,
// until a reading meets no change; one that changes at every reading fails
// with 70 once the retries are spent. The sizes differ, so that the change
// shows whatever the clock of the file system's times.
TEST_F(file_channel_test, FileChangedDuringTheReadIsReadAgain) {
    // Each content a different size from the one before.
    std::vector<std::string> alternating;
    for (int at = 0; at < 100; ++at) alternating.push_back(at % 2 == 0 ? "1" : "22");
    const struct {
        const char* name;
        std::vector<std::string> contents;
        failure_code failure;
        double value;
    } cases[] = {
        {"unchanged", {}, 0, 1234.56},
        {"changed once", {"5"}, 0, 5},
        {"changed twice, cut to nothing first", {"", "77"}, 0, 77},
        {"changing at every reading", alternating, 70, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch->write("MONTO.TXT", "1234.56");
        writer = {scratch.get(), c.contents, 0};
        ASSERT_EQ(open_channel(channel, "MONTO.TXT", channel_mode::reading, read), 0);
        double value = 0;
        EXPECT_EQ(read_unchanged(channel, read_then_rewrite, value), c.failure);
        if (c.failure == 0) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(writer.readings, c.contents.size() + 1);
        } else {
            EXPECT_GT(writer.readings, 1u);
            EXPECT_LT(writer.readings, c.contents.size());
        }
        EXPECT_EQ(close_channel(channel), 0);
    }
}

// The file read is refused for writing under any name while its name still
// leads to it; the channel that was being opened is not open afterwards. Once
// the amount file's name leads elsewhere, a file with its identity is no
// longer taken for it: the identity may be one that the system gave again.
// A rename carries the identity over as a reused one would.
TEST_F(file_channel_test, FileReadIsRefusedWhileItsNameLeadsToIt) {
    const std::string amount = scratch->file("MONTO.TXT");
    const std::string result = scratch->file("TEXTO");
    const struct {
        const char* name;
        void (*after_reading)(const std::string& amount, const std::string& result);
        failure_code failure;
    } cases[] = {
        {"a second name, the amount file's kept",
         [](const std::string& a, const std::string& r) { ASSERT_EQ(link(a.c_str(), r.c_str()), 0); }, 75},
        {"the amount file's name gone",
         [](const std::string& a, const std::string& r) { ASSERT_EQ(rename(a.c_str(), r.c_str()), 0); }, 0},
        {"the amount file's name given to another file",
         [](const std::string& a, const std::string& r) {
             ASSERT_EQ(rename(a.c_str(), r.c_str()), 0);
             ASSERT_EQ(symlink("/dev/null", a.c_str()), 0);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(amount.c_str());
        unlink(result.c_str());
        scratch->write("MONTO.TXT", "1234.56");
        ASSERT_EQ(open_channel(channel, "MONTO.TXT", channel_mode::reading, read), 0);
        ASSERT_EQ(close_channel(channel), 0);
        c.after_reading(amount, result);
        EXPECT_EQ(open_channel(channel, "TEXTO", channel_mode::writing, read), c.failure);
        if (c.failure != 0) {
            EXPECT_FALSE(channel.open);
            EXPECT_EQ(scratch->read("MONTO.TXT"), "1234.56");
            continue;
        }
        ASSERT_EQ(write_line(channel, "words"), 0);
        ASSERT_EQ(close_channel(channel), 0);
        EXPECT_EQ(result_file(), "words\r\n");
    }
}

// The tool's own rules, the same on every system and for every user, root
// too: a directory is no file, and a file that grants write to nobody is
// never written; the channel is not open afterwards.
TEST_F(file_channel_test, DirectoriesAndReadOnlyFilesAreRefused) {
    ASSERT_EQ(mkdir(scratch->file("DIR").c_str(), 0777), 0);
    scratch->write("TEXTO", "old words");
    ASSERT_EQ(chmod(scratch->file("TEXTO").c_str(), 0444), 0);
    EXPECT_EQ(open_channel(channel, "DIR", channel_mode::reading, read), 75);
    EXPECT_EQ(open_channel(channel, "DIR", channel_mode::writing, read), 75);
    EXPECT_EQ(open_channel(channel, "TEXTO", channel_mode::writing, read), 75);
    EXPECT_FALSE(channel.open);
    EXPECT_EQ(result_file(), "old words");
    ASSERT_EQ(open_channel(channel, "TEXTO", channel_mode::reading, read), 0);
    EXPECT_EQ(close_channel(channel), 0);
}

// A failure at the close gives the channel up: the clean-up after the report
// never meets it again.
TEST_F(file_channel_test, FailedCloseLeavesNoChannelOpen) {
    ASSERT_EQ(symlink("/dev/full", scratch->file("TEXTO").c_str()), 0);
    ASSERT_EQ(open_channel(channel, "TEXTO", channel_mode::writing, read), 0);
    ASSERT_EQ(write_line(channel, "words"), 0);
    EXPECT_EQ(close_channel(channel), 61);
    EXPECT_FALSE(channel.open);

    // A failure while the line is put into the channel leaves it open, for
    // the clean-up to close; its bytes are not written again.
    ASSERT_EQ(open_channel(channel, "TEXTO", channel_mode::writing, read), 0);
    EXPECT_EQ(write_line(channel, std::string(600, 'w')), 61);
    EXPECT_TRUE(channel.open);
    EXPECT_EQ(close_channel(channel), 0);
    EXPECT_FALSE(channel.open);
}

}  // namespace
