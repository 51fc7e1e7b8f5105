// The in-process tests run under the arithmetic settings of a real run.

#include <gtest/gtest.h>

#include "numbers/extended.h"

int main(int argc, char** argv) {
    set_arithmetic_settings();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
