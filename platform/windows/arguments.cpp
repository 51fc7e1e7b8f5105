// How the command line's requests and answers are written here: options
// may begin with a slash, and lines end with CR LF.

#include "platform/platform.h"

command_conventions system_conventions() {
    return {"\r\n", true};
}
