// File services over POSIX.

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

// The one place where the system's refusals become outcomes.
struct errno_outcome {
    int number;
    outcome meaning;
};
// Searched from the top for the first match, with each number listed once, so the order of the
// rows carries no meaning. A number that is not listed becomes outcome::other.
constexpr errno_outcome errno_table[] = {
    {ENOENT, outcome::not_found},
    {ENOTDIR, outcome::path_not_found},
    {ENAMETOOLONG, outcome::path_not_found},
    {ELOOP, outcome::path_not_found},
    {EAGAIN, outcome::sharing_refused},
    {ETXTBSY, outcome::sharing_refused},
    {EBUSY, outcome::sharing_refused},
    {EDEADLK, outcome::sharing_refused},
    {ENOLCK, outcome::sharing_refused},
    {EACCES, outcome::access_refused},
    {EPERM, outcome::access_refused},
    {EISDIR, outcome::access_refused},
    {EBADF, outcome::access_refused},
    {EINVAL, outcome::access_refused},
    {ENOSPC, outcome::disk_full},
    {EDQUOT, outcome::disk_full},
    {EFBIG, outcome::disk_full},
    {EMFILE, outcome::no_free_handle},
    {ENFILE, outcome::no_free_handle},
    {EROFS, outcome::write_protected},
    {ENXIO, outcome::no_such_unit},
    {ENODEV, outcome::no_such_unit},
    {ENOMEDIUM, outcome::not_ready},
    {ETIMEDOUT, outcome::not_ready},
    {EMEDIUMTYPE, outcome::unknown_medium},
    {EIO, outcome::device_fault},
};

// Takes errno as the failed call left it, so callers pass it before any further system call can
// overwrite it. EROFS, for example, gives write_protected.
outcome refusal(int number) {
    for (const errno_outcome& entry : errno_table)
        if (entry.number == number) return entry.meaning;
    return outcome::other;
}

bool is_regular(int handle) {
    struct stat info {};
    return fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

outcome open_existing(const char* name, file_access access, int& handle) {
    // Without O_CREAT a missing file fails with ENOENT, which becomes not_found, and without
    // O_TRUNC the contents stay. O_NOCTTY keeps a terminal opened by name from becoming the
    // controlling terminal of the process.
    const int flags = (access == file_access::reading ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
    int opened;
    do opened = open(name, flags);
    while (opened < 0 && errno == EINTR);
    if (opened < 0) return refusal(errno);
    struct stat info {};
    // The system opens a directory for reading without complaint, while opening one for writing
    // fails with EISDIR. This check makes both cases answer access_refused, and `handle` stays
    // untouched.
    if (fstat(opened, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(opened);
        return outcome::access_refused;
    }
    handle = opened;
    return outcome::done;
}

outcome create_empty(const char* name) {
    // O_EXCL: a file that appeared since the first opening is never cut here.
    const int created = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (created < 0) {
        if (errno == EEXIST) return outcome::done;
        // Creating in a directory that is gone.
        if (errno == ENOENT) return outcome::path_not_found;
        // No bytes are written here, so a lack of space concerns the new entry. It must be caught
        // before refusal(), whose table would answer disk_full.
        if (errno == ENOSPC || errno == EDQUOT) return outcome::directory_full;
        return refusal(errno);
    }
    close(created);
    return outcome::done;
}

outcome read_block(int handle, uint8_t* buffer, size_t capacity, size_t& delivered) {
    ssize_t count;
    do count = read(handle, buffer, capacity);
    while (count < 0 && errno == EINTR);
    if (count < 0) return refusal(errno);
    // Set only on success; a count below `capacity` is not yet the end of the file, only 0 is.
    delivered = static_cast<size_t>(count);
    return outcome::done;
}

outcome write_block(int handle, const uint8_t* bytes, size_t count, size_t& written) {
    written = 0;
    if (count == 0) {
        if (!is_regular(handle)) return outcome::done;
        // At position 100 of a 300-byte file, the cut leaves the first 100 bytes.
        const off_t position = lseek(handle, 0, SEEK_CUR);
        if (position < 0 || ftruncate(handle, position) != 0) return refusal(errno);
        return outcome::done;
    }
    // The system may take only part: if 200 of 512 bytes go through, the next call hands over the
    // remaining 312 from offset 200. After a failure `written` still tells what was taken before
    // it.
    while (written < count) {
        const ssize_t taken = write(handle, bytes + written, count - written);
        if (taken < 0 && errno == EINTR) continue;
        if (taken < 0) return refusal(errno);
        // Without this exit, a system that keeps taking nothing would hold the loop forever.
        if (taken == 0) return outcome::disk_full;
        written += static_cast<size_t>(taken);
    }
    return outcome::done;
}

outcome move_to_end(int handle) {
    // ESPIPE is the answer of a pipe, FIFO or socket, which has no position to move.
    if (lseek(handle, 0, SEEK_END) >= 0 || errno == ESPIPE) return outcome::done;
    return refusal(errno);
}

outcome close_file(int handle) {
    // After EINTR the handle is released all the same.
    if (close(handle) == 0 || errno == EINTR) return outcome::done;
    return refusal(errno);
}

bool handle_is_disk(int handle) {
    return is_regular(handle);
}
