// The contract of the file services in platform/platform.h, the same table
// of cases against the layer of each system: what each call answers for a
// missing file or directory, a directory, a read-only file and a file held
// by another opening, the facts it tells of what it opened, and what
// reading, cutting, moving to the end and identifying do to a file.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "platform/platform.h"
#include "tests/in_scratch_directory.h"

namespace {

namespace fs = std::filesystem;

class platform_contract : public in_scratch_directory {
protected:
    void TearDown() override {
        for (const system_handle handle : handles) close_file(handle);
        in_scratch_directory::TearDown();
    }

    // Opens the file and holds it, as the channel does, and keeps the handle
    // until the end of the test.
    outcome open(const char* name, file_access access, file_facts& facts) {
        system_handle handle = no_handle;
        outcome answer = open_existing(name, access, handle, facts);
        if (answer != outcome::done) return answer;
        handles.push_back(handle);
        return hold_file(handle, access);
    }

    outcome open(const char* name, file_access access) {
        file_facts facts{};
        return open(name, access, facts);
    }

    // What an opening and its holding answer; the file is closed again.
    static outcome answer_of(const char* name, file_access access, file_facts& facts) {
        system_handle handle = no_handle;
        outcome answer = open_existing(name, access, handle, facts);
        if (answer != outcome::done) return answer;
        answer = hold_file(handle, access);
        close_file(handle);
        return answer;
    }

    system_handle opened(const char* name, file_access access) {
        EXPECT_EQ(open(name, access), outcome::done) << name;
        return handles.empty() ? no_handle : handles.back();
    }

    std::vector<system_handle> handles;
};

struct opening_case {
    const char* name;
    const char* file;
    file_access access;
    outcome answer;
    file_kind kind = file_kind::regular;  // when done
    bool read_only = false;               // when done
};

// The scratch directory holds "FILE" with some bytes, a directory "DIR",
// "READONLY", which grants write to nobody, and "HELD", open for writing.
TEST_F(platform_contract, OpeningsAnswerTheirOutcome) {
    scratch->write("FILE", "1234.56\r\n");
    scratch->write("READONLY", "old");
    fs::permissions(scratch->file("READONLY"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    scratch->write("HELD", "held");
    fs::create_directory(scratch->file("DIR"));
    opened("HELD", file_access::writing);

    const opening_case cases[] = {
        {"an existing file for reading", "FILE", file_access::reading, outcome::done},
        {"an existing file for writing", "FILE", file_access::writing, outcome::done},
        {"a missing file", "MISSING", file_access::reading, outcome::not_found},
        {"a missing file for writing", "MISSING", file_access::writing, outcome::not_found},
        {"a missing directory", "NODIR/FILE", file_access::reading, outcome::path_not_found},
        {"a read-only file for reading", "READONLY", file_access::reading, outcome::done, file_kind::regular, true},
        {"a file held for writing, for writing", "HELD", file_access::writing, outcome::sharing_refused},
        {"a file held for writing, for reading", "HELD", file_access::reading, outcome::sharing_refused},
    };
    for (const opening_case& opening : cases) {
        file_facts facts{};
        EXPECT_EQ(answer_of(opening.file, opening.access, facts), opening.answer) << opening.name;
        if (opening.answer != outcome::done) continue;
        EXPECT_EQ(facts.kind, opening.kind) << opening.name;
        EXPECT_EQ(facts.read_only, opening.read_only) << opening.name;
    }

    // What the system itself refuses is access_refused; what it lets a user
    // with every right open, as root, is told as such: the channel refuses
    // it then.
    const struct {
        const char* name;
        const char* file;
        file_access access;
    } refused_or_told[] = {
        {"a directory for reading", "DIR", file_access::reading},
        {"a directory for writing", "DIR", file_access::writing},
        {"a read-only file for writing", "READONLY", file_access::writing},
    };
    for (const auto& opening : refused_or_told) {
        file_facts facts{};
        const outcome answer = answer_of(opening.file, opening.access, facts);
        if (answer == outcome::access_refused) continue;
        EXPECT_EQ(answer, outcome::done) << opening.name;
        EXPECT_TRUE(facts.kind == file_kind::directory || facts.read_only) << opening.name;
    }
    fs::permissions(scratch->file("READONLY"), fs::perms::owner_all);
}

bool same_identity(const file_identity& one, const file_identity& other) {
    return one.volume == other.volume && one.file == other.file;
}

// The creation tells the identity of the file it made, which an opening of
// the name then finds, and of no file that was there before it.
TEST_F(platform_contract, CreationMakesAnEmptyFileAndKeepsAnExistingOne) {
    file_identity made{};
    EXPECT_EQ(create_empty("NEW", made), outcome::done);
    EXPECT_EQ(scratch->read("NEW"), "");
    file_facts facts{};
    ASSERT_EQ(open("NEW", file_access::writing, facts), outcome::done);
    EXPECT_TRUE(made.volume != 0 || made.file != 0);
    EXPECT_TRUE(same_identity(made, facts.identity));
    scratch->write("OLD", "old");
    EXPECT_EQ(create_empty("OLD", made), outcome::done);
    EXPECT_EQ(scratch->read("OLD"), "old");
    EXPECT_TRUE(same_identity(made, {}));
    EXPECT_EQ(create_empty("NODIR/NEW", made), outcome::path_not_found);
    EXPECT_TRUE(same_identity(made, {}));
}

// Blocks of at most the capacity, then 0 at the end, again and again.
TEST_F(platform_contract, ReadingDeliversTheBytesThenNothing) {
    scratch->write("FILE", std::string(700, 'x') + "end");
    file_facts facts{};
    ASSERT_EQ(open("FILE", file_access::reading, facts), outcome::done);
    const system_handle handle = handles.back();
    EXPECT_EQ(facts.kind, file_kind::regular);
    uint8_t buffer[512];
    size_t total = 0;
    for (size_t delivered = 1; delivered != 0; total += delivered) {
        ASSERT_EQ(read_block(handle, buffer, sizeof buffer, delivered, clock_ms()), outcome::done);
        ASSERT_LE(delivered, sizeof buffer);
    }
    EXPECT_EQ(total, 703u);
    size_t delivered = 1;
    EXPECT_EQ(read_block(handle, buffer, sizeof buffer, delivered, clock_ms()), outcome::done);
    EXPECT_EQ(delivered, 0u);
}

// The cut leaves the file ending where the handle stands; a move to the end
// puts the next write after everything.
TEST_F(platform_contract, WritingCutsMovesAndAppends) {
    scratch->write("FILE", "old content");
    const system_handle handle = opened("FILE", file_access::writing);
    const uint8_t bytes[] = {'n', 'e', 'w'};
    size_t written = 0;
    EXPECT_EQ(cut_file(handle), outcome::done);
    EXPECT_EQ(scratch->read("FILE"), "");
    EXPECT_EQ(write_block(handle, bytes, sizeof bytes, written), outcome::done);
    EXPECT_EQ(written, sizeof bytes);
    EXPECT_EQ(move_to_end(handle), outcome::done);
    EXPECT_EQ(write_block(handle, bytes, 1, written), outcome::done);
    EXPECT_EQ(scratch->read("FILE"), "newn");
}

bool same_version(const file_version& one, const file_version& other) {
    return one.size == other.size && one.written == other.written && one.changed == other.changed;
}

// The version at the opening stays while nobody writes, also after reading;
// a write through another handle changes it, of the same size or a cut. A
// move to the start reads the file again from its first byte.
TEST_F(platform_contract, VersionChangesWithTheContent) {
    scratch->write("FILE", "1234.56");
    // Not held: a lock of the reading would keep the other writer out where
    // the system enforces locks.
    system_handle reading = no_handle;
    file_facts facts{};
    ASSERT_EQ(open_existing("FILE", file_access::reading, reading, facts), outcome::done);
    handles.push_back(reading);
    EXPECT_EQ(facts.kind, file_kind::regular);
    EXPECT_EQ(facts.version.size, 7u);
    uint8_t buffer[16];
    size_t delivered = 0;
    ASSERT_EQ(read_block(reading, buffer, sizeof buffer, delivered, clock_ms()), outcome::done);
    file_version now{};
    ASSERT_EQ(version_now(reading, now), outcome::done);
    EXPECT_TRUE(same_version(now, facts.version));

    // Another writer.
    system_handle writing = no_handle;
    file_facts written_facts{};
    ASSERT_EQ(open_existing("FILE", file_access::writing, writing, written_facts), outcome::done);
    handles.push_back(writing);
    // Past the coarsest clock of the file systems' times that the tests
    // meet, so that the write has a time of its own.
    pause_for(30);
    const uint8_t other[] = {'9', '8', '7', '6', '.', '5', '4'};
    size_t written = 0;
    ASSERT_EQ(write_block(writing, other, sizeof other, written), outcome::done);
    const file_version unwritten = now;
    ASSERT_EQ(version_now(reading, now), outcome::done);
    EXPECT_EQ(now.size, 7u);
    EXPECT_FALSE(same_version(now, unwritten));
    ASSERT_EQ(move_to_start(reading), outcome::done);
    ASSERT_EQ(read_block(reading, buffer, sizeof buffer, delivered, clock_ms()), outcome::done);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), delivered), "9876.54");

    ASSERT_EQ(move_to_start(writing), outcome::done);
    ASSERT_EQ(cut_file(writing), outcome::done);
    ASSERT_EQ(version_now(reading, now), outcome::done);
    EXPECT_EQ(now.size, 0u);
}

// Two openings of one file have one identity; two files have two.
TEST_F(platform_contract, IdentityTellsFilesApart) {
    scratch->write("ONE", "1");
    scratch->write("TWO", "2");
    file_facts first{};
    file_facts again{};
    file_facts other{};
    EXPECT_EQ(open("ONE", file_access::reading, first), outcome::done);
    EXPECT_EQ(open("ONE", file_access::reading, again), outcome::done);
    EXPECT_EQ(open("TWO", file_access::reading, other), outcome::done);
    EXPECT_TRUE(first.identity.volume == again.identity.volume && first.identity.file == again.identity.file);
    EXPECT_FALSE(first.identity.volume == other.identity.volume && first.identity.file == other.identity.file);
}

}  // namespace
