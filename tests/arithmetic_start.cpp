// The test programs start as talquiro does: with the arithmetic settings
// established before the first test.

#include "arithmetic/extended.h"

namespace {
const bool settings_established = (set_arithmetic_settings(), true);
}  // namespace
