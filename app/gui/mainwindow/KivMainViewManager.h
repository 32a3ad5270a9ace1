// The registry of the client's top-level windows by view id: it creates the main window (view 0)
// and brings an existing window back to the front.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <map>

class KivBaseWindow;
class MainWindow;
class QWidget;

class KivMainViewManager : public QObject
{
    Q_OBJECT

public:
    // The manager that getMainWindow() asks is the most recently constructed one.
    KivMainViewManager();
    ~KivMainViewManager() override;
    static KivMainViewManager *current();

    // Raises the window of `viewId` when it exists; otherwise creates the main window for view
    // 0 (shown or hidden) and nothing for any other view. `params` is not used.
    void createWindow(int viewId, QHash<QString, QString> params, QWidget *parent, bool show);
    // The window of view 0, or null. A look-up never adds an entry.
    KivBaseWindow *mainWindow() const;

public slots:
    void onViewDestroy(QObject *view);
    void onWindowDestroy(QObject *window);

private:
    std::map<int, QWidget *> m_windows;
    std::map<int, QWidget *> m_views;
};

// The main window, or null when there is none (yet).
MainWindow *getMainWindow();
