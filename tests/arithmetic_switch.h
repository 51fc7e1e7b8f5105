#pragma once
// For tests only: the extended arithmetic of arithmetic/extended.h runs on the
// backend selected here, so that the same conversion code can be driven
// through each in one process and the results compared: the x87 unit where
// the build has one, the integer arithmetic of the product, and MPFR as the
// reference that is not our own code.

#include <cstdint>

#include "arithmetic/extended.h"

enum class arithmetic_backend : uint8_t { native, integer, reference };

// The backend that every operation uses from the next one on; integer at start.
extern arithmetic_backend selected_backend;

// Whether the build has the x87 unit, and with it the native backend.
extern const bool native_backend_present;

// The native backend as the switch calls it: the x87 unit where the build has
// one (tests/native_backend.cpp), and where it has none a stand-in that is
// never selected (tests/without_native_backend.cpp).
namespace switched_native {
TALQUIRO_EXTENDED_OPERATIONS(TALQUIRO_DECLARE_OPERATION)
}  // namespace switched_native
