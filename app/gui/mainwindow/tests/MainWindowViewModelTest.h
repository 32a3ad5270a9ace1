// The fixture of the main window view model's tests: one case's own home and settings store, the
// local platform server (web API, account SDK), the account SDK's stand-in, the test main
// window, and the view model under test with a recording window, short delays and a recorded
// end of the process.
#pragma once

#include "MainWindowViewModel.h"
#include "RecordingWindowDelegate.h"
#include "ServedDialogTest.h"

#include "DevServer.h"

#include "GlobalSignalModel.h"
#include "Installed.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "StartRequests.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class MainWindowViewModelTest : public ServedDialogTest
{
public:
    static constexpr int kWaitMs = 30000;

    static void SetUpTestSuite();

protected:
    // The game the client was started for, as the application would answer.
    struct StartGame : StartRequests
    {
        int startGame = 0;
        int currentGameId() const override { return startGame; }
    };

    void SetUp() override;
    void TearDown() override;

    static MainWindowViewModel::Delays shortDelays();
    static std::shared_ptr<RepositoryModel> repository();
    // A web API reply with `code` and `message`.
    static DevServer::Reply apiReply(int code, const char *message);
    // The usage events the analytics sink received, after a marker event sent last.
    static QList<QJsonObject> eventsUpToNow();
    static int countOf(const QList<QJsonObject> &events, const char *name);
    static int sdkSignIns();
    // The sample account signs in through the account SDK's stand-in, as the sign-in dialog
    // starts it.
    static void signInThroughTheSdk();
    // The player's library from the server (the catalogue's: 12 among them); false on failure.
    static bool loadLibrary();

    QTemporaryDir sandbox;
    std::shared_ptr<StartGame> startRequests = std::make_shared<StartGame>();
    // "buy N" (sigAutoBuyGame), "group N" (sigFetchAppGroup) and "brief" (sigFetchGamesBrief),
    // in the order the library model heard them.
    QStringList libraryRequests;
    // "exit loop N" and "terminate", in order.
    QStringList processEnds;
    RecordingWindowDelegate window;
    MainWindowViewModel viewModel{window};
};
