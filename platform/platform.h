#pragma once
// The system services the tool uses, and nothing more, as each system gives
// them: POSIX (platform/linux/), Windows (platform/windows/) and DOS
// (platform/dos/). Every call
// returns what the system answered as an outcome; none of them reports a
// failure itself, and none decides what the tool refuses: the facts it
// tells are for the caller to judge.

#include <cstddef>
#include <cstdint>

enum class outcome : uint8_t {
    done,
    not_found,        // the file does not exist
    path_not_found,   // the directory does not exist
    sharing_refused,  // another process holds the file under a lock
    access_refused,   // any other refusal of access: a read-only file, a directory
    directory_full,   // the directory has no room for another entry
    disk_full,        // the medium took fewer bytes than it was handed
    no_free_handle,
    other,
    // Failures of the medium or the device itself, told apart by whether the
    // handle is on a disk: on POSIX a file or a block device, on Windows a
    // handle of the disk type; a character device, a FIFO or a pipe is
    // another device.
    write_protected,
    no_such_unit,
    disk_not_ready,
    device_not_ready,
    unknown_disk_medium,
    unknown_device_medium,
    io_error,
    // Only a system that tells them apart gives these.
    out_of_paper,
    write_fault,
};

enum class file_access : uint8_t { reading, writing };

// The system's handle of an open file: a descriptor on one system, a handle
// of the system's own on another; wide enough for either.
using system_handle = intptr_t;
constexpr system_handle no_handle = -1;

// What the system tells of a file just opened.
enum class file_kind : uint8_t {
    regular,
    directory,
    other,  // a device, a FIFO, a pipe, a socket
};
// What tells one file from another, whatever names lead to it. All zeros
// when the system cannot tell it (a device, a volume that numbers no file):
// such a file is the same as no other.
struct file_identity {
    uint64_t volume;
    uint64_t file;
};

// What changes whenever the content of a regular file changes, as finely
// as the system keeps it: the size and the times of the last write and the
// last change (on POSIX the modification and the status change times in
// nanoseconds, on Windows the last write time, on DOS the date and time of
// the last write, to two seconds). A time that the system does not keep is
// 0.
struct file_version {
    uint64_t size;
    uint64_t written;
    uint64_t changed;
};

struct file_facts {
    file_kind kind;
    // The file grants write to nobody: on POSIX no write permission bit is
    // set, on Windows the read-only attribute. The system itself may still
    // let a user with every right write to it.
    bool read_only;
    file_identity identity;
    // A regular file opened for reading: its version at the opening.
    file_version version;
};

// Opens an existing file without creating it or cutting it, and without
// waiting for anything, on a handle that is none of the standard handles,
// and tells its facts. Where the system has sharing restrictions (Windows,
// DOS), one of another process in the way answers sharing_refused here. A
// file whose kind cannot be learnt is refused: nothing about it is guessed.
outcome open_existing(const char* name, file_access access, system_handle& handle, file_facts& facts);

// Holds the file just opened, until it is closed, under the locks that other
// programs of the system honour, which keep other writers out: exclusive for
// writing, shared for reading. A lock of another process in the way answers
// sharing_refused. Where the system keeps no such lock, as on a device, the
// answer is done.
outcome hold_file(system_handle handle, file_access access);

// Creates the file empty with ordinary attributes, which let its owner write
// to it, and closes it again. A file that another process created meanwhile
// is left as it is and counts as done. `made` is the identity of the file
// that this call created, all zeros when it created none (the file was
// there, or was created through a symbolic link) or cannot tell it.
outcome create_empty(const char* name, file_identity& made);

// How long a write on a file that is not a regular file (a FIFO, a
// terminal, another device) waits for its partner to take bytes before it
// answers device_not_ready: as long as someone waits for a printer that does
// not answer before giving up on it.
constexpr unsigned partner_wait_ms = 30'000;


// Reads up to `capacity` bytes; `delivered` is 0 at the end of the file.
// Where the file is no regular file and the system lets a read wait for a
// time (a FIFO or a terminal on POSIX, a pipe or a serial line on Windows),
// the bytes already there are delivered at once, and otherwise the read
// waits for its partner to send some until the clock reads `wait_until`,
// then answers device_not_ready. Any other file is read as the system reads
// it: a disk file does not wait, a DOS device as long as it takes.
outcome read_block(system_handle handle, uint8_t* buffer, size_t capacity, size_t& delivered, uint32_t wait_until);

// Writes `count` bytes at the current position; `written` tells how many the
// system took.
outcome write_block(system_handle handle, const uint8_t* bytes, size_t count, size_t& written);

// Cuts a regular file at the current position; does nothing on a device. On
// Windows the file holds less than a whole line from the cut to its close,
// so a break of the console waits for the close.
outcome cut_file(system_handle handle);

// Moves the file position to the end; a device has no end and stays as it is.
outcome move_to_end(system_handle handle);

// The version of an open regular file as it is now; the file position may
// have moved afterwards.
outcome version_now(system_handle handle, file_version& version);

// Moves the file position of an open regular file to its start.
outcome move_to_start(system_handle handle);

// The handle is given back whatever the answer.
outcome close_file(system_handle handle);

// Waits about that many milliseconds.
void pause_for(unsigned milliseconds);

// Milliseconds on a clock that only goes forward, from no fixed moment, in
// the steps the system counts time in (on DOS the timer's ticks of about
// 55 ms): what a bounded wait and the retries are measured on. Only the
// difference of two readings a short while apart tells anything, modulo
// 2^32.
uint32_t clock_ms();

// A value that differs from one run to the next and between runs at the
// same moment: what keeps pauses out of step with other programs.
uint32_t varying_seed();

// Readies the process before anything else runs: a standard handle that is
// missing is opened on the null device, so that no file of the run takes
// its place. On POSIX a write past a size limit or into a pipe without a
// reader is then refused like any other write instead of ending the
// process; on Windows a failing medium is answered to the call that met it,
// with no window of the system asking the user.
void prepare_process();

enum class standard_handle : uint8_t { input, output };

// Whether the standard handle is the console, not a file, a pipe, the null
// device or another device. On POSIX a terminal whose keys go to this
// process: neither a background job of its terminal nor a process of
// another session counts it as the console. On Windows a console handle.
bool handle_is_console(standard_handle which);

// Byte-wise, unbuffered output to standard output; a terminal that stops
// the writes of its background jobs does not stop these.
void write_console(const char* bytes, size_t count);

// The settings of the console on standard input, kept whole as the system
// gives them so that they can be put back.
struct console_settings {
    alignas(8) unsigned char record[64];
};

// False when standard input has no console settings.
bool read_console_settings(console_settings& settings);

// Turns echo off, pauses that many milliseconds, discards the keystrokes
// already waiting on standard input and waits for one more; the bytes that
// one key sends count as one keystroke. The console has `usual` as its
// settings again afterwards, whether a key came, the reading failed or the
// process was ended during the wait: by a signal that ends it on POSIX, by a
// break of the console on Windows. On POSIX also while the process is
// stopped during the wait: one continued in the foreground waits again; one
// continued in the background ends the wait and leaves the console to its
// foreground.
void wait_for_key(const console_settings& usual, unsigned pause_ms);

// The version of DOS whose services the system gives, major * 256 + minor.
// A system that is not DOS gives every service the tool asks for and
// answers 0xFFFF.
uint16_t system_version();

// A 16-bit value that tells where the system placed the program's code: the
// 64 KiB block of the program's image.
uint16_t code_base();

// The first argument of the command line as the system splits it: on POSIX
// and Windows the one after the program's name among the `count` `values`
// that main received, on DOS the first word of the command tail, which DOS
// hands the program in its segment prefix (main receives none there). Copies
// at most `capacity` bytes of it into `text` and returns its whole length:
// 0 when there is none.
size_t first_argument(int count, char** values, char* text, size_t capacity);

// How the system's own commands meet their user: the line end of the text
// they print, and whether their options begin with a slash (DOS, Windows)
// rather than with a dash.
struct command_conventions {
    const char* line_end;
    bool slash_options;
};
command_conventions system_conventions();

[[noreturn]] void end_process(int status);
