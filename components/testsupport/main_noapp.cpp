// GoogleTest main without an application object: each test creates its own (CTest runs every
// test case in a process of its own).
#include "TestRunStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    beginTestRun();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
