// DISKS.COM: the platform layer on the small floppy image that
// tools/check-dos mounts as A:, which has room for one 512-byte cluster, and
// on B:, a drive that does not exist. Prints one line for each answer and
// ends with status 9.

#include "platform/platform.h"

namespace {

// What the openings tell of their files; these tests look at the answers.
file_facts facts{};

constexpr const char* outcome_names[] = {
    "done", "not_found", "path_not_found", "sharing_refused", "access_refused", "directory_full",
    "disk_full", "no_free_handle", "other", "write_protected", "no_such_unit", "disk_not_ready",
    "device_not_ready", "unknown_disk_medium", "unknown_device_medium", "io_error", "out_of_paper",
    "write_fault",
};

void print(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    write_console(text, length);
}

void print_outcome(const char* what, outcome answer) {
    print(what);
    print(" ");
    print(outcome_names[static_cast<int>(answer)]);
    print("\r\n");
}

void print_number(const char* what, size_t value) {
    char digits[12];
    int count = 11;
    digits[count] = '\0';
    do {
        digits[--count] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    print(what);
    print(" ");
    print(digits + count);
    print("\r\n");
}

uint8_t block[2048];

}  // namespace

int main() {
    prepare_process();
    for (size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<uint8_t>('0' + i % 10);

    print_outcome("create-on-full-disk", create_empty("A:\\FULL.TXT"));
    system_handle full = no_handle;
    print_outcome("open-on-full-disk", open_existing("A:\\FULL.TXT", file_access::writing, full, facts));
    size_t written = 0;
    print_outcome("write-on-full-disk", write_block(full, block, sizeof block, written));
    print_number("written-on-full-disk", written);
    print_outcome("close-on-full-disk", close_file(full));

    print_outcome("create-on-missing-drive", create_empty("B:\\NEW.TXT"));
    system_handle missing = no_handle;
    print_outcome("open-on-missing-drive", open_existing("B:\\OLD.TXT", file_access::reading, missing, facts));
    return 9;
}
