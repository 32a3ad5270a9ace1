// Shared pieces of the install tests: engines that record what their owner did with them, the
// factory that makes them, and a fixture with the game library filled through the web API.
#pragma once

#include "AbstractDownloader.h"
#include "ProcessLayer.h"
#include "DownloaderFactory.h"
#include "LibraryTest.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>

#include <vector>

// The MD5 of `bytes` in hexadecimal, as download lists carry it.
QByteArray md5Hex(const QByteArray &bytes);
// The file's bytes; "<missing>" when it cannot be read, so that it never equals expected bytes.
QByteArray readAll(const QString &path);

// The int argument `index` of each emission the spy recorded.
std::vector<int> intsAt(const QSignalSpy &spy, int index);

// An engine that plays its state as the owner drives it and counts the calls it received.
class RecordingEngine : public AbstractDownloader
{
    Q_OBJECT

public:
    int downloadType() const override { return type; }
    bool pause() override;
    bool resume() override;
    void shutdown() override {}
    void cancel() override { ++cancels; }
    void sendMessageToGame(int action) override { messages.push_back(action); }
    bool isCheckRun() override { return checkRun; }
    void stop() override { state = 3; }
    bool isStopped() override { return state == 3; }
    bool isStarted() override { return state != 0; }
    bool isPaused() override { return state == 2; }
    bool isError() override { return state == 4; }
    void setGameId(int id) override { gameId = id; }
    void setGameContentId(int id) override { gameContentId = id; }
    void setPath(const QString &folder) override { path = folder; }
    std::unique_ptr<platform::ProcessHandle> processHandle() override { return nullptr; }
    void setSpeedLimit(int kilobytesPerSecond) override { speedLimits.push_back(kilobytesPerSecond); }
    void removeAriaControlFile() override { ++controlFileRemovals; }
    void killDownloadProcess() override { ++*kills; }
    void suspend() override { ++suspends; }
    void resumeFromSuspend() override { ++resumesFromSuspend; }
    bool isSuspended() override { return suspended; }
    QString currentPackageName() override { return package; }
    qint64 needSpaceSize() const override { return needSpace; }

    // What the factory was asked for: the engine it stands in for and its download type.
    QString kind;
    int type = 0;
    DownloaderFactory::FRJob frJob;
    DownloaderFactory::AriaJob ariaJob;
    QThread *createdOn = nullptr;

    int state = 0;
    int gameId = 0;
    int gameContentId = 0;
    QString path;
    int pauses = 0;
    int resumes = 0;
    int cancels = 0;
    // Shared, so that a test still reads it once the owner deleted the engine.
    std::shared_ptr<int> kills = std::make_shared<int>(0);
    int controlFileRemovals = 0;
    int suspends = 0;
    int resumesFromSuspend = 0;
    bool checkRun = false;
    bool suspended = false;
    QString package;
    qint64 needSpace = 0;
    std::vector<int> messages;
    std::vector<int> speedLimits;
};

// Makes fake engines and keeps a pointer to each; its start emits `started` when asked to.
class RecordingFactory : public DownloaderFactory
{
public:
    AbstractDownloader *createFRDownloader(FRVariant variant, const FRJob &job,
                                           QObject *parent) const override;
    AbstractDownloader *createAriaDownloader(const AriaJob &job, QObject *parent) const override;
    AbstractDownloader *createPatcherDownloader(const PatcherJob &job,
                                                QObject *parent) const override;
    bool start(AbstractDownloader *engine) const override;

    // The engines made so far (null once deleted).
    std::vector<QPointer<RecordingEngine>> engines() const;
    RecordingEngine *last() const;

    bool emitStarted = true;
    bool startSucceeds = true;

private:
    // A recording engine for `kind` (the engine it stands in for), kept in the list.
    RecordingEngine *make(const char *kind, int type, int gameId, int gameContentId,
                          const QString &path, QObject *parent) const;

    mutable std::mutex m_mutex;
    mutable std::vector<QPointer<RecordingEngine>> m_engines;
};

// The game library filled through the web API of the local server, the recording factory
// installed, and the game model at hand.
class InstallTest : public LibraryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The download information of a first install: the members of "main_content" (besides
    // those given, none), and members of the information itself.
    bool fetchDownloadInfo(int gameId, const QByteArray &mainContent,
                           const QByteArray &infoMembers = {});
    // The latest build of the game (the members of its build record besides "app_id").
    bool fetchLastBuild(int gameId, const QByteArray &build);
    // The messaging channel's ports have arrived.
    void channelUp();
    // Lets the usage events flow to the server (they wait for their configuration).
    void configureEvents();
    // The usage events posted so far as {event name, JSON text}: a marker event is raised and
    // waited for, so every event raised before the call has arrived.
    std::vector<std::pair<std::string, std::string>> postedEvents();
    // Runs the pending deferred deletions (the test runs no event loop of its own) and tells
    // whether `object` is gone.
    template <class T>
    static bool deletedLater(const QPointer<T> &object)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    }
    // Starts a game download through the aria2 engine (a first install with one file) and returns
    // its engine.
    RecordingEngine *startAria(int gameId);

    RecordingFactory *recorder = nullptr;
    std::shared_ptr<class GameRegularModel> model;
};
