#pragma once
// What the process does before the main flow.

// Establishes the arithmetic settings, tells whether the standard handles
// are the console and keeps the console's settings.
void start_up();
