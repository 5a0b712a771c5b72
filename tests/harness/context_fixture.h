#pragma once
// A fresh PC with a viewer context on it, for tests that call the viewer's
// procedures one by one.

#include <gtest/gtest.h>

#include "harness/machine_fixture.h"
#include "tavodoc/shell/context.h"

namespace testing_pc {

struct ContextTest : ::testing::Test {
    TestPc t;
    tavodoc::Context ctx{t.runtime};
};

}  // namespace testing_pc
