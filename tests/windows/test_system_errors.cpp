// The system's error codes inside the process: each one through the outcome
// table and the failure tables, as a file step meets it; the locks, the
// sharing and the identities of the layer; and its reads, writes and
// standard handles on real handles.

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

#include "failure/file_failures.h"
#include "files/file_channel.h"
#include "platform/platform.h"
#include "platform/windows/system_answers.h"
#include "tests/in_scratch_directory.h"

namespace {

// Opens the file as the channel does: then holds it.
outcome open_file(const char* name, file_access access, system_handle& handle, file_facts& facts) {
    outcome answer = open_existing(name, access, handle, facts);
    if (answer != outcome::done) return answer;
    answer = hold_file(handle, access);
    if (answer != outcome::done) {
        close_file(handle);
        handle = no_handle;
    }
    return answer;
}

outcome open_file(const char* name, file_access access, system_handle& handle) {
    file_facts facts{};
    return open_file(name, access, handle, facts);
}

// The failure that a refusal with the code gives at the step.
failure_code failure_at(file_step step, DWORD code, bool on_device) {
    return failure_for(step, outcome_of_system_error(code, on_device));
}

// Refusals whose failure depends on the step. The result file's first
// opening never reports a missing file: it creates it instead.
struct step_refusal {
    DWORD code;
    const char* name;
    int open_amount;
    int read_amount;
    int open_result;
    int creation;
    int opening_after_creation;
    int write;
    int close;
};

constexpr step_refusal step_refusals[] = {
    {ERROR_FILE_NOT_FOUND, "file not found", 53, 75, 53, 53, 53, 75, 75},
    {ERROR_PATH_NOT_FOUND, "path not found", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_INVALID_DRIVE, "no such drive", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_BAD_NETPATH, "no such network path", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_BAD_NET_NAME, "no such network name", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_FILENAME_EXCED_RANGE, "name too long", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_DIRECTORY, "not a directory", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_CANT_RESOLVE_FILENAME, "a loop of links", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_INVALID_NAME, "a name the volume cannot take", 76, 75, 76, 67, 67, 75, 75},
    {ERROR_SHARING_VIOLATION, "sharing violation", 70, 70, 70, 75, 70, 70, 70},
    {ERROR_LOCK_VIOLATION, "lock violation", 70, 70, 70, 75, 70, 70, 70},
    {ERROR_SHARING_BUFFER_EXCEEDED, "sharing buffer exceeded", 70, 70, 70, 75, 70, 70, 70},
    {ERROR_DRIVE_LOCKED, "drive locked", 70, 70, 70, 75, 70, 70, 70},
    // Another program has the file mapped: met at the cut, as a lock would be.
    {ERROR_USER_MAPPED_FILE, "file mapped by another program", 70, 70, 70, 75, 70, 70, 70},
    {ERROR_ACCESS_DENIED, "access denied", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_INVALID_ACCESS, "invalid access", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_DELETE_PENDING, "delete pending", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_NETWORK_ACCESS_DENIED, "network access denied", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_CANT_ACCESS_FILE, "a file the system cannot access", 75, 75, 75, 75, 75, 75, 75},
    {225, "virus infected", 75, 75, 75, 75, 75, 75, 75},
    {392, "pinned cloud file", 75, 75, 75, 75, 75, 75, 75},
    {395, "cloud file access denied", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_LOGON_FAILURE, "network logon refused", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_INVALID_PARAMETER, "invalid parameter", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_NOACCESS, "buffer refused", 75, 75, 75, 75, 75, 75, 75},
    {ERROR_TOO_MANY_OPEN_FILES, "no free handle", 67, 75, 67, 67, 67, 75, 75},
    {ERROR_CANNOT_MAKE, "directory full", 53, 75, 67, 67, 67, 75, 75},
    {ERROR_DISK_FULL, "disk full", 53, 75, 67, 67, 67, 61, 75},
    {ERROR_HANDLE_DISK_FULL, "handle disk full", 53, 75, 67, 67, 67, 61, 75},
    {1295, "quota exceeded", 53, 75, 67, 67, 67, 61, 75},
    // A code the table does not know is any other refusal.
    {ERROR_INVALID_FUNCTION, "a code without a row", 53, 75, 67, 67, 67, 75, 75},
};

TEST(SystemErrors, RefusalsGiveTheFailureOfTheirStep) {
    for (const step_refusal& refusal : step_refusals) {
        SCOPED_TRACE(std::to_string(refusal.code) + " " + refusal.name);
        for (const bool on_device : {false, true}) {
            EXPECT_EQ(failure_at(file_step::open_amount, refusal.code, on_device), refusal.open_amount);
            EXPECT_EQ(failure_at(file_step::read_amount, refusal.code, on_device), refusal.read_amount);
            EXPECT_EQ(failure_at(file_step::open_result, refusal.code, on_device), refusal.open_result);
            EXPECT_EQ(failure_at(file_step::create_result, refusal.code, on_device), refusal.creation);
            EXPECT_EQ(failure_at(file_step::open_created_result, refusal.code, on_device),
                      refusal.opening_after_creation);
            EXPECT_EQ(failure_at(file_step::write_result, refusal.code, on_device), refusal.write);
            EXPECT_EQ(failure_at(file_step::move_to_end, refusal.code, on_device), 63);
            EXPECT_EQ(failure_at(file_step::close_file, refusal.code, on_device), refusal.close);
        }
    }
}

// Failures of the medium or the device end the run with the same number at
// every step; some read differently on a disk and on another device.
struct device_refusal {
    DWORD code;
    const char* name;
    int on_disk;
    int on_device;
};

constexpr device_refusal device_refusals[] = {
    {ERROR_WRITE_PROTECT, "write-protected", 70, 70},
    {ERROR_BAD_UNIT, "no such unit", 68, 68},
    {ERROR_DEV_NOT_EXIST, "device gone", 68, 68},
    {433, "no such device", 68, 68},
    {ERROR_NETNAME_DELETED, "network name gone", 68, 68},
    {ERROR_OUT_OF_PAPER, "out of paper", 27, 27},
    {ERROR_WRITE_FAULT, "write fault", 25, 25},
    {ERROR_NOT_READY, "not ready", 71, 24},
    {1112, "no medium in the drive", 71, 24},
    {ERROR_SEM_TIMEOUT, "timeout", 71, 24},
    {1460, "serial line timeout", 71, 24},
    {362, "cloud file provider not running", 71, 24},
    {ERROR_NOT_DOS_DISK, "not a disk of the system", 72, 57},
    {ERROR_WRONG_DISK, "wrong disk", 72, 57},
    {ERROR_UNRECOGNIZED_VOLUME, "unrecognised volume", 72, 57},
    {1785, "unrecognised medium", 72, 57},
    {ERROR_BAD_COMMAND, "bad command", 57, 57},
    {ERROR_CRC, "data error", 57, 57},
    {ERROR_BAD_LENGTH, "bad length", 57, 57},
    {ERROR_SEEK, "seek error", 57, 57},
    {ERROR_SECTOR_NOT_FOUND, "sector not found", 57, 57},
    {ERROR_READ_FAULT, "read fault", 57, 57},
    {ERROR_GEN_FAILURE, "general failure", 57, 57},
    {1117, "device I/O error", 57, 57},
    {ERROR_UNEXP_NET_ERR, "unexpected network error", 57, 57},
};

TEST(SystemErrors, DeviceErrorsGiveTheFailureOfTheirDeviceKind) {
    constexpr file_step steps[] = {file_step::open_amount, file_step::read_amount, file_step::open_result,
                                   file_step::create_result, file_step::write_result, file_step::move_to_end,
                                   file_step::close_file};
    for (const device_refusal& refusal : device_refusals) {
        SCOPED_TRACE(std::to_string(refusal.code) + " " + refusal.name);
        for (const file_step step : steps) {
            SCOPED_TRACE(static_cast<int>(step));
            EXPECT_EQ(failure_at(step, refusal.code, false), refusal.on_disk);
            EXPECT_EQ(failure_at(step, refusal.code, true), refusal.on_device);
        }
    }
}

// A byte-range lock refused by another program's lock is a sharing refusal,
// which the opening tries again; a file system without such locks lets the
// run go on without one; anything else is the error it is.
TEST(SystemErrors, LockRefusalsAreSharingRefusalsOrNoLockAtAll) {
    const struct {
        DWORD code;
        outcome answer;
    } cases[] = {
        {ERROR_LOCK_VIOLATION, outcome::sharing_refused},
        {ERROR_SHARING_VIOLATION, outcome::sharing_refused},
        {ERROR_NOT_SUPPORTED, outcome::done},
        {ERROR_INVALID_FUNCTION, outcome::done},
        {ERROR_ACCESS_DENIED, outcome::access_refused},
        {ERROR_NETNAME_DELETED, outcome::no_such_unit},
        {ERROR_INVALID_PARAMETER, outcome::access_refused},
    };
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.code);
        EXPECT_EQ(outcome_of_lock_error(refusal.code), refusal.answer);
    }
}

// The volume serial number and the file index make the identity; an index
// of 0, which some network redirectors give every file, makes it unknown.
TEST(SystemErrors, FileIndexZeroIsAnUnknownIdentity) {
    const struct {
        DWORD serial, index_high, index_low;
        uint64_t volume, file;
    } cases[] = {
        {0x5A000000, 0, 0xA72395, 0x5A000000, 0xA72395},
        {0x5A000000, 0x00010000, 0, 0x5A000000, 0x0001000000000000},
        // A volume without a serial number that still numbers its files.
        {0, 0, 7, 0, 7},
        {0x5A000000, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
    };
    for (const auto& record : cases) {
        SCOPED_TRACE(std::to_string(record.serial) + " " + std::to_string(record.index_low));
        const file_identity identity = identity_of(record.serial, record.index_high, record.index_low);
        EXPECT_EQ(identity.volume, record.volume);
        EXPECT_EQ(identity.file, record.file);
    }
}

// The null device has no identity to give; it is opened as the amount file
// (an empty one) and as the result file, and never taken for the other.
TEST(SystemHandles, NullDeviceServesAsEitherFile) {
    system_handle handle = no_handle;
    file_facts facts{file_kind::regular, false, {1, 1}, {}};
    ASSERT_EQ(open_file("NUL", file_access::reading, handle, facts), outcome::done);
    EXPECT_EQ(facts.identity.volume, 0u);
    EXPECT_EQ(facts.identity.file, 0u);
    EXPECT_EQ(close_file(handle), outcome::done);

    file_channel channel{};
    file_read read{};
    ASSERT_EQ(open_channel(channel, "NUL", channel_mode::reading, read), 0);
    EXPECT_EQ(close_channel(channel), 0);
    ASSERT_EQ(open_channel(channel, "NUL", channel_mode::writing, read), 0);
    EXPECT_EQ(write_line(channel, "  $  CINCO "), 0);
    EXPECT_EQ(close_channel(channel), 0);
}

class deleted_amount_file : public in_scratch_directory {
protected:
    void TearDown() override {
        (void)close_channel(amount_channel);
        (void)close_channel(result_channel);
        in_scratch_directory::TearDown();
    }

    file_channel amount_channel{};
    file_channel result_channel{};
};

// The amount file deleted while it is read, which its sharing allows: once
// it is closed, the system may give its file index to the result file that
// the channel creates, as Wine does with the number of the file on the
// Linux file system, and that file is still not the amount file. Whether
// the index comes back depends on what else creates files meanwhile, so the
// case is made a few times until it does.
TEST_F(deleted_amount_file, LeavesTheCreatedResultFileToBeWritten) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        scratch->write("MONTO.TXT", "5");
        file_read read{};
        ASSERT_EQ(open_channel(amount_channel, "MONTO.TXT", channel_mode::reading, read), 0);
        ASSERT_TRUE(DeleteFileA("MONTO.TXT"));
        ASSERT_EQ(close_channel(amount_channel), 0);
        const failure_code opened = open_channel(result_channel, "TEXTO", channel_mode::writing, read);
        system_handle created = no_handle;
        file_facts facts{};
        ASSERT_EQ(open_existing("TEXTO", file_access::reading, created, facts), outcome::done);
        EXPECT_EQ(close_file(created), outcome::done);
        (void)close_channel(result_channel);
        ASSERT_TRUE(DeleteFileA("TEXTO"));
        if (facts.identity.volume != read.identity.volume || facts.identity.file != read.identity.file) continue;
        EXPECT_EQ(opened, 0);
        return;
    }
    GTEST_SKIP() << "the system gave each new result file an index of its own";
}

// A pipe whose writer is gone ends the data: the reading stops there
// without a refusal.
TEST(SystemHandles, PipeWithoutWriterEndsTheData) {
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(writer, "12 ", 3, &written, nullptr));
    CloseHandle(writer);
    uint8_t buffer[512];
    size_t delivered = 0;
    EXPECT_EQ(read_block(reinterpret_cast<system_handle>(reader), buffer, sizeof buffer, delivered, clock_ms()), outcome::done);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), delivered), "12 ");
    EXPECT_EQ(read_block(reinterpret_cast<system_handle>(reader), buffer, sizeof buffer, delivered, clock_ms()), outcome::done);
    EXPECT_EQ(delivered, 0u);
    CloseHandle(reader);
}

class file_handles : public testing::Test {
protected:
    void SetUp() override {
        char directory[MAX_PATH];
        ASSERT_NE(GetTempPathA(sizeof directory, directory), 0u);
        char chosen[MAX_PATH];
        ASSERT_NE(GetTempFileNameA(directory, "tqh", 0, chosen), 0u);
        name = chosen;
    }
    void TearDown() override {
        SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(name.c_str());
    }
    std::string name;
};

// A handle open for writing only: the system refuses to read it.
TEST_F(file_handles, RefusedReadIsAccessRefused) {
    system_handle handle = no_handle;
    ASSERT_EQ(open_file(name.c_str(), file_access::writing, handle), outcome::done);
    uint8_t buffer[16];
    size_t delivered = 1;
    EXPECT_EQ(read_block(handle, buffer, sizeof buffer, delivered, clock_ms()), outcome::access_refused);
    EXPECT_EQ(delivered, 0u);
    EXPECT_EQ(close_file(handle), outcome::done);
}

// Whether another handle, one for reading that the tool's own sharing lets
// in, gets a lock of the kind on the byte at the offset.
bool lockable(const std::string& name, bool exclusive, uint64_t offset) {
    const HANDLE other = CreateFileA(name.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD kind = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    const bool locked = LockFileEx(other, kind, 0, 1, 0, &at) != 0;
    CloseHandle(other);
    return locked;
}

// An opened file is held under a lock over all it may grow to, exclusive
// for writing and shared for reading, until its close.
TEST_F(file_handles, OpeningLocksTheWholeFileUntilTheClose) {
    constexpr uint64_t far_beyond_the_end = uint64_t{1} << 40;
    for (const uint64_t offset : {uint64_t{0}, far_beyond_the_end}) {
        SCOPED_TRACE(offset);
        system_handle handle = no_handle;
        ASSERT_EQ(open_file(name.c_str(), file_access::writing, handle), outcome::done);
        EXPECT_FALSE(lockable(name, false, offset));
        ASSERT_EQ(close_file(handle), outcome::done);
        EXPECT_TRUE(lockable(name, true, offset));

        ASSERT_EQ(open_file(name.c_str(), file_access::reading, handle), outcome::done);
        EXPECT_FALSE(lockable(name, true, offset));
        EXPECT_TRUE(lockable(name, false, offset));
        ASSERT_EQ(close_file(handle), outcome::done);
        EXPECT_TRUE(lockable(name, true, offset));
    }
}

// Another program's lock in the way refuses the opening as its sharing would.
TEST_F(file_handles, AnotherLockRefusesTheOpeningAsSharing) {
    const HANDLE other = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED at{};
    at.Offset = 100;
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
    system_handle handle = no_handle;
    EXPECT_EQ(open_file(name.c_str(), file_access::writing, handle), outcome::sharing_refused);
    ASSERT_EQ(open_file(name.c_str(), file_access::reading, handle), outcome::done);
    close_file(handle);
    ASSERT_TRUE(UnlockFileEx(other, 0, 1, 0, &at));
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at));
    EXPECT_EQ(open_file(name.c_str(), file_access::reading, handle), outcome::sharing_refused);
    CloseHandle(other);
}

// While the amount file is read, another program may rename it or delete it.
TEST_F(file_handles, AmountFileBeingReadMayBeRenamedAndDeleted) {
    system_handle handle = no_handle;
    ASSERT_EQ(open_file(name.c_str(), file_access::reading, handle), outcome::done);
    const std::string moved = name + ".old";
    EXPECT_TRUE(MoveFileA(name.c_str(), moved.c_str())) << GetLastError();
    EXPECT_TRUE(DeleteFileA(moved.c_str())) << GetLastError();
    EXPECT_EQ(close_file(handle), outcome::done);
}

// The read-only attribute is told of the file, where the system lets it be
// opened for writing at all; the channel then refuses writing it, whoever
// runs the tool, and only writing.
TEST_F(file_handles, ReadOnlyAttributeRefusesWritingOnly) {
    ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY));
    system_handle handle = no_handle;
    file_facts facts{};
    const outcome answer = open_existing(name.c_str(), file_access::writing, handle, facts);
    if (answer == outcome::done) {
        EXPECT_TRUE(facts.read_only);
        close_file(handle);
    } else {
        EXPECT_EQ(answer, outcome::access_refused);
    }
    file_channel channel{};
    file_read read{};
    EXPECT_EQ(open_channel(channel, name.c_str(), channel_mode::writing, read), 75);
    ASSERT_EQ(open_channel(channel, name.c_str(), channel_mode::reading, read), 0);
    EXPECT_EQ(close_channel(channel), 0);
}

// The same file reached by two names has one identity; another file has
// another.
TEST_F(file_handles, IdentityFollowsTheFileNotTheName) {
    const std::string link = name + ".link";
    const std::string other = name + ".other";
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), name.c_str(), nullptr));
    HANDLE created = CreateFileA(other.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    file_identity identities[3]{};
    const std::string names[3] = {name, link, other};
    for (int i = 0; i < 3; ++i) {
        system_handle handle = no_handle;
        file_facts facts{};
        ASSERT_EQ(open_file(names[i].c_str(), file_access::reading, handle, facts), outcome::done);
        identities[i] = facts.identity;
        close_file(handle);
    }
    DeleteFileA(link.c_str());
    DeleteFileA(other.c_str());
    EXPECT_EQ(identities[0].volume, identities[1].volume);
    EXPECT_EQ(identities[0].file, identities[1].file);
    EXPECT_EQ(identities[0].volume, identities[2].volume);
    EXPECT_NE(identities[0].file, identities[2].file);
}

// The cut and the move to the end work on a disk file; a device has neither,
// and both leave it as it is.
TEST_F(file_handles, CutAndMoveToEndOnDisksOnly) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "old content", 11, &written, nullptr));
    ASSERT_NE(SetFilePointer(file, 3, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    const system_handle handle = reinterpret_cast<system_handle>(file);
    EXPECT_EQ(cut_file(handle), outcome::done);
    EXPECT_EQ(GetFileSize(file, nullptr), 3u);
    ASSERT_NE(SetFilePointer(file, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(move_to_end(handle), outcome::done);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 3u);
    CloseHandle(file);

    HANDLE null_device = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
    EXPECT_EQ(cut_file(reinterpret_cast<system_handle>(null_device)), outcome::done);
    EXPECT_EQ(move_to_end(reinterpret_cast<system_handle>(null_device)), outcome::done);
    CloseHandle(null_device);
}

// A standard handle on the null device, a file or a pipe is not the
// console; one that is missing is given the null device.
TEST(StandardHandles, OnlyTheConsoleIsTheConsoleAndMissingOnesGetTheNullDevice) {
    const HANDLE kept_input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE kept_output = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE null_device = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));

    SetStdHandle(STD_INPUT_HANDLE, null_device);
    SetStdHandle(STD_OUTPUT_HANDLE, writer);
    EXPECT_EQ(GetFileType(null_device), static_cast<DWORD>(FILE_TYPE_CHAR));
    EXPECT_FALSE(handle_is_console(standard_handle::input));
    EXPECT_FALSE(handle_is_console(standard_handle::output));
    console_settings settings{};
    EXPECT_FALSE(read_console_settings(settings));

    SetStdHandle(STD_INPUT_HANDLE, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(handle_is_console(standard_handle::input));
    prepare_process();
    const HANDLE given_input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE given_output = GetStdHandle(STD_OUTPUT_HANDLE);
    EXPECT_EQ(GetFileType(given_input), static_cast<DWORD>(FILE_TYPE_CHAR));
    EXPECT_EQ(GetFileType(given_output), static_cast<DWORD>(FILE_TYPE_CHAR));
    // The null device takes the report and tells nothing.
    write_console("report", 6);

    SetStdHandle(STD_INPUT_HANDLE, kept_input);
    SetStdHandle(STD_OUTPUT_HANDLE, kept_output);
    CloseHandle(given_input);
    CloseHandle(given_output);
    CloseHandle(null_device);
    CloseHandle(reader);
    CloseHandle(writer);
}

}  // namespace
