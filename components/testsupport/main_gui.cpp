// GoogleTest main for modules with widgets or pixmaps: a QGuiApplication runs beside the tests
// (offscreen under CTest).
#include <QGuiApplication>

#include "TestRunEnd.h"
#include "TestRunStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    beginTestRun();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return endTestRun(RUN_ALL_TESTS());
}
