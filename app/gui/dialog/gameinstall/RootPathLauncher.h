// Has the start-up launcher create install folders that the client cannot create itself: for
// each folder in turn it starts the launcher elevated with "--rootPath=<folder>" as one argument
// and waits for it on the thread pool, so the GUI thread goes on meanwhile. A folder counts as
// created when the launcher exits with 1 within the wait and the folder is then writable.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RootPathLauncher : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Created,    // every folder was created
        NotStarted, // the launcher did not start (a refused elevation): only logged
        Failed,     // missing launcher, another exit code, a time-out or a folder still not writable
    };

    // How long one launcher is waited for; it is left running after that.
    static constexpr int kDefaultWaitMs = 60000;

    // The launcher beside the installation (RegTool::getDaskInstalledPath), empty when the
    // installation is unknown.
    static QString launcherPath();

    // Starts with the first folder; `done` is called once on the GUI thread from the event loop,
    // never before start() has returned, unless this object is destroyed first. Deletes itself
    // after `done`.
    static RootPathLauncher *start(QStringList folders, std::function<void(Outcome)> done,
                                   QObject *context);

    // Replaces the wait for the whole process (tests); 0 or less restores the default.
    static void setWaitMs(int ms);

private:
    RootPathLauncher(QString launcher, QStringList folders, std::function<void(Outcome)> done,
                     QObject *context);
    void next();
    void finish(Outcome outcome);

    QString m_launcher;
    QStringList m_folders;
    std::function<void(Outcome)> m_done;
};
