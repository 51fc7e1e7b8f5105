// File services over POSIX.

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/interrupted.h"
#include "platform/platform.h"

namespace {

// The one place where the system's refusals become outcomes. A failure of the
// medium reads differently on a disk and on another device.
struct errno_outcome {
    int number;
    outcome on_disk;
    outcome on_device;
};
constexpr errno_outcome errno_table[] = {
    {ENOENT, outcome::not_found, outcome::not_found},
    {ENOTDIR, outcome::path_not_found, outcome::path_not_found},
    {ENAMETOOLONG, outcome::path_not_found, outcome::path_not_found},
    {ELOOP, outcome::path_not_found, outcome::path_not_found},
    {EAGAIN, outcome::sharing_refused, outcome::sharing_refused},
    {ETXTBSY, outcome::sharing_refused, outcome::sharing_refused},
    {EBUSY, outcome::sharing_refused, outcome::sharing_refused},
    {EDEADLK, outcome::sharing_refused, outcome::sharing_refused},
    {ENOLCK, outcome::sharing_refused, outcome::sharing_refused},
    {EACCES, outcome::access_refused, outcome::access_refused},
    {EPERM, outcome::access_refused, outcome::access_refused},
    {EISDIR, outcome::access_refused, outcome::access_refused},
    {EBADF, outcome::access_refused, outcome::access_refused},
    {EINVAL, outcome::access_refused, outcome::access_refused},
    {ENOSPC, outcome::disk_full, outcome::disk_full},
    {EDQUOT, outcome::disk_full, outcome::disk_full},
    {EFBIG, outcome::disk_full, outcome::disk_full},
    {EMFILE, outcome::no_free_handle, outcome::no_free_handle},
    {ENFILE, outcome::no_free_handle, outcome::no_free_handle},
    {EROFS, outcome::write_protected, outcome::write_protected},
    {ENXIO, outcome::no_such_unit, outcome::no_such_unit},
    {ENODEV, outcome::no_such_unit, outcome::no_such_unit},
    {ENOMEDIUM, outcome::disk_not_ready, outcome::device_not_ready},
    {ETIMEDOUT, outcome::disk_not_ready, outcome::device_not_ready},
    {EMEDIUMTYPE, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {EIO, outcome::io_error, outcome::io_error},
};

bool is_device(const struct stat& info) {
    return S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode);
}

// Whether the handle is on a device; one whose kind cannot be learnt counts
// as a file on a disk. Only the reading of a failure of the medium depends
// on it.
bool handle_on_device(int handle) {
    struct stat info {};
    return retry_interrupted([&] { return fstat(handle, &info); }) == 0 && is_device(info);
}

// A name that does not exist counts as a file on a disk.
bool name_on_device(const char* name) {
    struct stat info {};
    return retry_interrupted([&] { return stat(name, &info); }) == 0 && is_device(info);
}

// Whether the directory that the name is looked up in is missing, or has
// been removed while it is still the current directory.
bool directory_gone(const char* name) {
    char directory[4096];
    const char* last_slash = std::strrchr(name, '/');
    if (last_slash == nullptr) {
        // The system names no current directory that has been removed.
        return getcwd(directory, sizeof directory) == nullptr && errno == ENOENT;
    }
    const size_t length = last_slash == name ? 1 : static_cast<size_t>(last_slash - name);
    if (length >= sizeof directory) return false;
    std::memcpy(directory, name, length);
    directory[length] = '\0';
    struct stat info {};
    return retry_interrupted([&] { return stat(directory, &info); }) != 0 && errno == ENOENT;
}

outcome refusal(int number, bool on_device) {
    for (const errno_outcome& entry : errno_table)
        if (entry.number == number) return on_device ? entry.on_device : entry.on_disk;
    return outcome::other;
}

// The refusal that the last call on the handle met.
outcome refusal_on(int handle) {
    const int number = errno;
    return refusal(number, handle_on_device(handle));
}

// The refusal that a call naming a file met.
outcome refusal_of(const char* name) {
    const int number = errno;
    if (number == ENOENT && directory_gone(name)) return outcome::path_not_found;
    return refusal(number, name_on_device(name));
}

// The descriptor that a handle of the interface holds.
int descriptor(system_handle handle) { return static_cast<int>(handle); }

// A file system that offers no lock of a family on a file, or whose lock
// manager is missing (ENOLCK): then no other process can hold one there
// either.
bool lock_unsupported(int number) { return number == EINVAL || number == EOPNOTSUPP || number == ENOLCK; }

// The lock that another process holds, or whatever else refused the lock.
outcome lock_refusal(int handle) {
    const int number = errno;
    if (number == EAGAIN || number == EWOULDBLOCK || number == EACCES) return outcome::sharing_refused;
    return refusal(number, handle_on_device(handle));
}

// Holds the whole file, however it grows, in both lock families that
// programs use here: exclusively for writing, shared for reading. The locks
// last until the handle is closed.
outcome lock_whole_file(int file, file_access access) {
    struct flock region {};
    region.l_type = access == file_access::writing ? F_WRLCK : F_RDLCK;
    region.l_whence = SEEK_SET;
    region.l_start = 0;
    region.l_len = 0;
    if (retry_interrupted([&] { return fcntl(file, F_OFD_SETLK, &region); }) != 0 && !lock_unsupported(errno))
        return lock_refusal(file);
    const int kind = access == file_access::writing ? LOCK_EX : LOCK_SH;
    if (retry_interrupted([&] { return flock(file, kind | LOCK_NB); }) != 0 && !lock_unsupported(errno))
        return lock_refusal(file);
    return outcome::done;
}

uint64_t nanoseconds(const timespec& time) {
    return static_cast<uint64_t>(time.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(time.tv_nsec);
}

file_version version_of(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// Learns the facts of a file just opened. A file whose kind cannot be learnt
// is refused: nothing about it is guessed. A FIFO or a device stays
// non-blocking, so that its reads wait for their partner only until the
// reader's time and its writes only as long as partner_wait_ms.
outcome settle_opened(int file, file_facts& facts) {
    struct stat info {};
    if (retry_interrupted([&] { return fstat(file, &info); }) != 0) return refusal_on(file);
    facts.kind = S_ISREG(info.st_mode) ? file_kind::regular : S_ISDIR(info.st_mode) ? file_kind::directory
                                                                                      : file_kind::other;
    facts.read_only = S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
    facts.identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    facts.version = version_of(info);
    if (is_device(info)) return outcome::done;
    // The opening alone did not wait; the reads and writes of a file on a
    // disk do, as on any file.
    const int status = retry_interrupted([&] { return fcntl(file, F_GETFL); });
    if (status < 0 || retry_interrupted([&] { return fcntl(file, F_SETFL, status & ~O_NONBLOCK); }) != 0)
        return refusal_on(file);
    return outcome::done;
}

// Moves a file just opened above the standard handles, whatever is missing
// among them: a report written to standard output never lands in a file of
// the run. Returns the descriptor, or -1 with the opened one closed. A limit
// on descriptors that leaves none above the standard handles is no
// descriptor left.
int above_standard_handles(int opened) {
    if (opened > STDERR_FILENO) return opened;
    const int moved = retry_interrupted([&] { return fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1); });
    const int number = moved < 0 && errno == EINVAL ? EMFILE : errno;
    close(opened);
    errno = number;
    return moved;
}

int64_t monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// Waits until the partner of a FIFO or a device (the other end of the FIFO,
// whoever reads from a terminal, the device itself) lets the handle write,
// at most partner_wait_ms; false when it has not by then. A hang-up or an
// error counts as ready: the write then tells what happened.
bool partner_takes(int file) {
    const int64_t deadline = monotonic_ms() + partner_wait_ms;
    int left = static_cast<int>(partner_wait_ms);
    for (;;) {
        pollfd watched{file, POLLOUT, 0};
        const int ready = poll(&watched, 1, left);
        if (ready == 0) return false;
        // An error of the wait itself is left to the write.
        if (ready > 0 || errno != EINTR) return true;
        const int64_t remaining = deadline - monotonic_ms();
        if (remaining <= 0) return false;
        left = static_cast<int>(remaining);
    }
}

// Waits until the partner of a FIFO or a device lets the handle read, at
// most until the clock reads `wait_until`; false when it has not by then. A
// hang-up or an error counts as ready, as for partner_takes.
bool partner_sends_by(int file, uint32_t wait_until) {
    for (;;) {
        // The time left, read on the clock that the caller's time is on; a
        // difference that wraps past 2^31 is a time already gone.
        const auto left = static_cast<int32_t>(wait_until - clock_ms());
        if (left <= 0) return false;
        pollfd watched{file, POLLIN, 0};
        const int ready = poll(&watched, 1, left);
        if (ready == 0) return false;
        if (ready > 0 || errno != EINTR) return true;
    }
}

// Whether the last call on the handle met a FIFO or a device that was not
// ready, rather than a lock in the way.
bool partner_not_ready(int file) {
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const bool on_device = handle_on_device(file);
    errno = EAGAIN;
    return on_device;
}

}  // namespace

outcome open_existing(const char* name, file_access access, system_handle& handle, file_facts& facts) {
    // Without waiting: a lease that another process holds refuses the opening
    // at once, and so does a FIFO for writing that nobody reads; a FIFO for
    // reading that nobody writes reads as ended.
    const int flags =
        (access == file_access::reading ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int first = retry_interrupted([&] { return open(name, flags); });
    if (first < 0) return refusal_of(name);
    const int opened = above_standard_handles(first);
    if (opened < 0) return refusal(errno, name_on_device(name));
    const outcome settled = settle_opened(opened, facts);
    if (settled != outcome::done) {
        close(opened);
        return settled;
    }
    handle = opened;
    return outcome::done;
}

outcome hold_file(system_handle handle, file_access access) {
    return lock_whole_file(descriptor(handle), access);
}

// The identity of a file that the descriptor holds, all zeros when the
// system does not tell it.
file_identity identity_on(int file) {
    struct stat info {};
    if (retry_interrupted([&] { return fstat(file, &info); }) != 0) return {};
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

outcome create_empty(const char* name, file_identity& made) {
    made = {};
    // The owner may write to the new file whatever the process's mask says;
    // the mask is changed for the creation alone, so the mode of a file that
    // the tool did not create is never touched.
    const mode_t usual_mask = umask(0);
    umask(usual_mask & static_cast<mode_t>(~S_IWUSR));
    // O_EXCL first: a file that it opens is one that this call made. It
    // refuses a name that is a link to a missing file, which is created
    // through without it; without O_TRUNC a file that appeared since the
    // first opening is left as it is. O_NONBLOCK: such a file may be a FIFO
    // without reader.
    constexpr int creating = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int created = retry_interrupted([&] { return open(name, creating | O_EXCL, 0666); });
    const bool new_file = created >= 0;
    if (!new_file && errno == EEXIST) created = retry_interrupted([&] { return open(name, creating, 0666); });
    const int number = errno;
    umask(usual_mask);
    if (new_file) made = identity_on(created);
    if (created < 0) {
        // Creating in a directory that is gone.
        if (number == ENOENT) return outcome::path_not_found;
        if (number == ENOSPC || number == EDQUOT) return outcome::directory_full;
        return refusal(number, name_on_device(name));
    }
    close(created);
    return outcome::done;
}

outcome read_block(system_handle handle, uint8_t* buffer, size_t capacity, size_t& delivered, uint32_t wait_until) {
    const int file = descriptor(handle);
    for (;;) {
        const ssize_t count = retry_interrupted([&] { return read(file, buffer, capacity); });
        if (count >= 0) {
            delivered = static_cast<size_t>(count);
            return outcome::done;
        }
        if (!partner_not_ready(file)) return refusal_on(file);
        if (!partner_sends_by(file, wait_until)) return outcome::device_not_ready;
    }
}

outcome write_block(system_handle handle, const uint8_t* bytes, size_t count, size_t& written) {
    const int file = descriptor(handle);
    written = 0;
    while (written < count) {
        const ssize_t taken = retry_interrupted([&] { return write(file, bytes + written, count - written); });
        if (taken < 0 && partner_not_ready(file)) {
            if (!partner_takes(file)) return outcome::device_not_ready;
            continue;
        }
        if (taken < 0) return refusal_on(file);
        if (taken == 0) return outcome::disk_full;
        written += static_cast<size_t>(taken);
    }
    return outcome::done;
}

outcome cut_file(system_handle handle) {
    const int file = descriptor(handle);
    // A file whose kind cannot be learnt is not taken for a device.
    struct stat info {};
    if (retry_interrupted([&] { return fstat(file, &info); }) != 0) return refusal_on(file);
    if (!S_ISREG(info.st_mode)) return outcome::done;
    const off_t position = retry_interrupted([&] { return lseek(file, 0, SEEK_CUR); });
    if (position < 0 || retry_interrupted([&] { return ftruncate(file, position); }) != 0) return refusal_on(file);
    return outcome::done;
}

outcome move_to_end(system_handle handle) {
    const int file = descriptor(handle);
    if (retry_interrupted([&] { return lseek(file, 0, SEEK_END); }) >= 0 || errno == ESPIPE) return outcome::done;
    return refusal_on(file);
}

outcome version_now(system_handle handle, file_version& version) {
    const int file = descriptor(handle);
    struct stat info {};
    if (retry_interrupted([&] { return fstat(file, &info); }) != 0) return refusal_on(file);
    version = version_of(info);
    return outcome::done;
}

outcome move_to_start(system_handle handle) {
    const int file = descriptor(handle);
    if (retry_interrupted([&] { return lseek(file, 0, SEEK_SET); }) == 0) return outcome::done;
    return refusal_on(file);
}

outcome close_file(system_handle handle) {
    // Never called again after EINTR: the handle is released all the same,
    // and its number may already belong to another file.
    if (close(descriptor(handle)) == 0) return outcome::done;
    const int number = errno;
    // The handle is gone once close returns, so a failure of the medium here
    // reads as on a disk: the kinds differ only for a medium that is missing
    // or unknown, which a close does not meet.
    return number == EINTR ? outcome::done : refusal(number, false);
}

