#pragma once
// What the first argument of the command line asks for. The tool takes no
// arguments for its work: callers may pass some, and any but these few are
// ignored.

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

enum class command_request : uint8_t {
    conversion,  // no argument, or one that means nothing to the tool
    usage,       // --help, or /? where the system's options begin with a slash
    version,     // --version
};

// The request of the first argument, `length` bytes of which `text` holds
// (the whole argument: a longer one is none of the requests). Letters count
// as written.
command_request request_of(const char* text, size_t length, bool slash_options);

// Writes the usage, or `version_text` (such as "talquiro 1.2.3"), to
// standard output, with the system's line ends.
void show_usage(const command_conventions& conventions);
void show_version(const char* version_text, const command_conventions& conventions);
