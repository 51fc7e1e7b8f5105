#pragma once
// A break from the console ends the run at once, with the status that the
// system gives a program ended by a break, except while the result file is
// being replaced: from its cut to its close a break waits, so that the file
// is left with its whole line or with what a failing write left.

#include "platform/platform.h"

// The file has just been cut to receive its line.
void start_of_replacing(system_handle file);

// The file is closed; a break that waited ends the run now.
void end_of_replacing(system_handle file);
