// GoogleTest main for modules without a GUI: a QCoreApplication runs beside the tests.
#include <QCoreApplication>

#include "TestRunEnd.h"
#include "TestRunStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    beginTestRun();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return endTestRun(RUN_ALL_TESTS());
}
