#pragma once
// For tests only: the extended arithmetic of numbers/extended.h runs on the
// backend selected here, so that the same conversion code can be driven
// through both in one process and the results compared.

enum class arithmetic_backend { native, software };

// The backend that every operation uses from the next one on; native at start.
extern arithmetic_backend selected_backend;
