// DISKS.COM: the platform layer on the small floppy image that
// tools/check-dos mounts as A:, which has room for one 512-byte cluster, and
// on B:, a drive that does not exist. Prints one line for each answer and
// ends with status 9.

#include "platform/platform.h"
#include "tests/dos/test_output.h"

namespace {

// What the openings tell of their files; these tests look at the answers.
file_facts facts{};
file_identity made{};

uint8_t block[2048];

}  // namespace

int main(int, char**) {
    prepare_process();
    for (size_t i = 0; i < sizeof block; ++i) block[i] = static_cast<uint8_t>('0' + i % 10);

    print_outcome("create-on-full-disk", create_empty("A:\\FULL.TXT", made));
    system_handle full = no_handle;
    print_outcome("open-on-full-disk", open_existing("A:\\FULL.TXT", file_access::writing, full, facts));
    size_t written = 0;
    print_outcome("write-on-full-disk", write_block(full, block, sizeof block, written));
    print_number("written-on-full-disk", written);
    print_outcome("close-on-full-disk", close_file(full));

    print_outcome("create-on-missing-drive", create_empty("B:\\NEW.TXT", made));
    system_handle missing = no_handle;
    print_outcome("open-on-missing-drive", open_existing("B:\\OLD.TXT", file_access::reading, missing, facts));
    return 9;
}
