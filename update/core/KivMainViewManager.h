// The updater's windows by view id: only view 0, the main window, exists.
#pragma once

#include <QObject>

#include <map>
#include <string>
#include <unordered_map>

class QWidget;

namespace update {

class KivMainViewManager : public QObject
{
    Q_OBJECT

public:
    // An existing window is brought up; view 0 makes the main window; other ids make nothing.
    void createWindow(int viewId, const std::unordered_map<std::string, std::string> &params,
                      QWidget *parent, bool show);
    // The window of view 0, or null.
    QWidget *mainWindow();

    void onWindowDestroy(QObject *window);

private:
    std::map<int, QWidget *> m_windows;
};

} // namespace update
