#pragma once
// A test that runs inside a scratch directory of its own, where it writes the
// amount file.

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

#include "tests/scratch_run.h"

class in_scratch_directory : public testing::Test {
protected:
    void SetUp() override {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        before = here;
        scratch = std::make_unique<scratch_directory>();
        ASSERT_EQ(chdir(scratch->path.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(before.c_str()), 0);
        scratch.reset();
    }

    std::string before;
    std::unique_ptr<scratch_directory> scratch;
};
