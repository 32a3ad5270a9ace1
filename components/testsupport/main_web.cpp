// GoogleTest main for modules with web views: main_widgets' application, with the client's
// web-command scheme registered before it exists, as the client's entry does.
#include <QApplication>

#include "QCefContext.h"
#include "TestRunEnd.h"
#include "TestRunStart.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    beginTestRun();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCefContext::registerUrlScheme(QByteArrayLiteral("zorvagame"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return endTestRun(RUN_ALL_TESTS());
}
