// The title dock and its view model over the client's real models, the local platform server and
// the account SDK's stand-in: a dock in a dark 56 px bar like the tool bar's, a fake of the
// application's start requests, a clock the case moves, and a game stand-in that runs.
#pragma once

#include "ServedDialogTest.h"

#include "KivTitleDockWidget.h"
#include "ModelSources.h"
#include "StartRequests.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

class RepositoryModel;
class MyGamesModel;
class UserSessionModel;

// What the title dock's commands record of the application's start requests.
class RecordedStartRequests : public StartRequests
{
public:
    void setRequestedGameId(int gameId) override { requested = gameId; }
    int startupGameId() const override { return startup; }
    void setStartupGameId(int gameId) override { startup = gameId; }
    void resetStartupGameId() override { startup = 0; }

    int requested = 0;
    int startup = 0;
};

class TitleDockTest : public ServedDialogTest
{
public:
    static void SetUpTestSuite();

protected:
    // The client's upgrade model lives above the models' library: the case gets its own.
    TitleDockTest();
    void SetUp() override;
    void TearDown() override;

    static std::shared_ptr<RepositoryModel> repository();
    static std::shared_ptr<MyGamesModel> games();
    static std::shared_ptr<UserSessionModel> session();
    static void setting(const QString &key, const QVariant &value);
    // A single-game channel package (not released) or the platform's own release.
    static void setReleased(bool released);
    // Signs in from a stored token, without the server: enough for what reads isLogin.
    static void signInLocally();
    // The configuration the server answers at the next start-up check, applied.
    static void applyClientConfig(const QJsonObject &config);
    // The installed-games brief list the server answers ("none", "one", "many"), fetched.
    static void fetchBriefList(const QString &variant);

    // The dock in its bar, made now (the models' state as the case set it) and shown.
    KivTitleDockWidget &makeDock();
    KivTitleDockWidgetViewModel &viewModel() { return *dock->viewModel(); }
    // Moves the view model's clock on.
    void advance(qint64 ms) { nowMs += ms; }

    // Starts the game stand-in for `gameId` and has the game runtime count it as running.
    int startRunningGame(int gameId);
    static bool isRunning(int pid);

    QTemporaryDir sandbox;
    ModelSources sources; // the requests carry the session
    std::unique_ptr<QWidget> bar;
    KivTitleDockWidget *dock = nullptr;
    std::shared_ptr<RecordedStartRequests> requests = std::make_shared<RecordedStartRequests>();
    qint64 nowMs = 0;
    std::unique_ptr<QProcess> runningGame;
};
