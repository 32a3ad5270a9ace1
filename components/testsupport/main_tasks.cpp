// GoogleTest main for the downloader's modules. Like the program, they start tasks that nobody
// waits for (analytics uploads, background refreshes), which may still run when the last test
// ends; the process therefore ends as the program does, without running static destructors
// under them.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(result);
}
