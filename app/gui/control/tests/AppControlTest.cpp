/*
 * Gives each test its own model registry and view manager, and shows a real main window through
 * them on request.
 */
#include "AppControlTest.h"

#include "AppModels.h"
#include "ControlStyle.h"
#include "MainWindow.h"

#include <QApplication>
#include <QTest>

void AppControlTest::SetUpTestSuite()
{
    static const bool done = [] {
        initControlResources();
        qApp->setStyleSheet(appStyleSheet());
        return true;
    }();
    Q_UNUSED(done)
}

AppControlTest::AppControlTest()
    : registry(createAppModel)
{
}

AppControlTest::~AppControlTest()
{
    // Runs before the members are destroyed, so the window goes while the view manager and the
    // registry still exist.
    delete getMainWindow();
}

MainWindow *AppControlTest::showMainWindow(const QRect &geometry)
{
    views.createWindow(0, {}, nullptr, false);
    MainWindow *main = getMainWindow();
    main->setGeometry(geometry);
    main->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
    return main;
}
