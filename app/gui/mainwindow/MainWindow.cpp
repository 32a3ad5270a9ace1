#include "MainWindow.h"

#include "MainWindowGeometry.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

MainWindow::LogoPanelFactory &logoPanelFactory()
{
    static MainWindow::LogoPanelFactory factory;
    return factory;
}

} // namespace

void MainWindow::setLogoPanelFactory(LogoPanelFactory factory)
{
    logoPanelFactory() = std::move(factory);
}

MainWindow::MainWindow(QWidget *parent)
    : KivBaseWindow(parent)
{
    if (const LogoPanelFactory &factory = logoPanelFactory())
        m_logoPanel = factory(this);
    setWindowTitle(QStringLiteral("ZorvaGames"));
    // Until the main window's view model exists, the window quits on the library's exit request
    // and marks the application as quitting.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigExit, this, [] { QCoreApplication::quit(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { appQuitting = true; });
}

void MainWindow::restoreAndActivate()
{
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
    activateWindow();
    raise();
    MainWindowGeometry::clampToCurrentScreen(screen());
}

void MainWindow::resizeWindowByDefault()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    const QSize size = repository->windowDefaultSize();
    // A maximised window stays maximised (resizing would restore it).
    if (!isMaximized())
        resize(size);
    SPDLOG_INFO("resizeWindowByDefault {}x{}", size.width(), size.height());
}

void MainWindow::flashTopmost()
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
    QTimer::singleShot(0, this, [this] {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    });
}

// Until the shell brings its pages, the whole window is the page area.
QRect MainWindow::contentGeometry() const
{
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

QRect MainWindow::floatWidgetGeometry() const
{
    return rect();
}

QWidget *MainWindow::logoPanel() const
{
    return m_logoPanel;
}

bool MainWindow::isLogoPanelShown() const
{
    return m_logoPanel && !m_logoPanel->isHidden();
}
