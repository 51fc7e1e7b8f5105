// How the command line's requests and answers are written here.

#include "platform/platform.h"

command_conventions system_conventions() {
    return {"\n", false};
}
