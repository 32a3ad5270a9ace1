// GoogleTest main for modules with widgets or web views: a QApplication runs beside the tests
// (offscreen under CTest). Web views need shared OpenGL contexts, set before the application.
#include <QApplication>

#include "TestRunEnd.h"
#include "TestRunStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    beginTestRun();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return endTestRun(RUN_ALL_TESTS());
}
