// Download errors: which page answers, the dialogs and their retry, and what the third failure of
// a first download removes.
#include "ServerStateTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"

#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "KivDialogDownloadError.h"
#include "KivDialogSpaceError.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepairDialogs.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Game that `fail` reports for when a test names no other. The log text, the scripted reply, the
// recorded download lists and the state file name below spell out 12 themselves, so a new value
// here must be carried into them.
constexpr int kErrorGame = 12;

// Errors are injected at the game state model's signal, without a real transfer: a test builds a
// page, moves its machine to the wanted state, raises an error code and then reads the machine,
// the dialogs under the main window and the log.
class StateErrorTest : public ServerStateTest
{
protected:
    // The tests look at the machine and the dialogs right after this call, so they depend on the
    // page handling the error before `emit` returns.
    static void fail(int errorCode, int gameId = kErrorGame)
    {
        emit ModelProvider::getModel<GameStateModel>()->sigError(errorCode, gameId, 0);
    }

    // Three failures of a running download, and the clean-up they start.
    static void failThreeDownloads(fsm::FSM &machine)
    {
        // A failure takes the machine out of downloading, so each round has to start it again;
        // otherwise the second and third errors would not hit a running download.
        for (int error = 0; error < 3; ++error) {
            machine.Advance(CGDownloadCode::Start);
            fail(1);
        }
        // The clean-up works on the global thread pool. Without this wait the file checks that
        // follow would race with the removal.
        QThreadPool::globalInstance()->waitForDone();
    }

    // The search covers the main window's whole child tree, including dialogs that were closed but
    // kept, so the visibility filter is what makes a size of 1 mean "one on screen". A dialog
    // without the main window as ancestor is not found.
    template <class Dialog>
    static QList<Dialog *> visible()
    {
        QList<Dialog *> shown;
        for (Dialog *dialog : getMainWindow()->findChildren<Dialog *>()) {
            if (dialog->isVisible())
                shown << dialog;
        }
        return shown;
    }

};

TEST_F(StateErrorTest, OnlyTheGamesPageOrTheMarkedPageAnswers)
{
    auto widget = makeWidget(kErrorGame);
    machineOf(*widget).Advance(CGDownloadCode::Start);
    LogCapture log;
    // Neither another game's error nor the emulator's (101) may move this page, as no emulator
    // download is marked; the log line below shows that as currentDownloadGameId=0.
    fail(1, 13);
    fail(1, 101);
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownloading));
    EXPECT_TRUE(log.contains(
        "download nubo, not current downloadingGameId, currentDownloadGameId=0,m_gameId=12"));
    // The same code under the page's own id ends the download, which shows that the id, not the
    // code, made the difference above.
    fail(1);
    EXPECT_FALSE(isIn(machineOf(*widget), fsm::kDownloading));
    EXPECT_EQ(visible<KivDialogDownloadError>().size(), 1);

    // The emulator's own failure reaches the page it downloads for, and frees the mark.
    storeEntry(13, QStringLiteral("\"app_type\": 3"));
    auto emulatorGame = makeWidget(13);
    machineOf(*emulatorGame).Advance(CGDownloadCode::Start);
    // The mark has to be set before the error: the failure arrives under id 101, and only the mark
    // ties it to the page of game 13.
    NuboManager::getInstance().setGameDownloading(13, true);
    fail(2001, 101);
    EXPECT_FALSE(isIn(machineOf(*emulatorGame), fsm::kDownloading));
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
}

TEST_F(StateErrorTest, MissingFilesAndMissingToolsHaveTheirOwnDialogs)
{
    auto widget = makeWidget(kErrorGame);
    fail(2006);
    EXPECT_EQ(visible<CommonRepairConfirmDialog>().size(), 1);
    visible<CommonRepairConfirmDialog>().front()->reject();
    fail(2006);
    EXPECT_EQ(visible<CommonRepairConfirmDialog>().size(), 1);
    // Counts hidden dialogs too, unlike `visible`, so a second instance created by the repeated
    // error would show up here as 2.
    EXPECT_EQ(getMainWindow()->findChildren<CommonRepairConfirmDialog *>().size(), 1)
        << "the offer is made once and shown again";
    fail(-9999);
    EXPECT_NE(openDialogButton("confirm"), nullptr);
    EXPECT_TRUE(visible<KivDialogDownloadError>().isEmpty());
}

// Accepting the repair offer asks for the game's latest build under its mapped id; then the
// verification is offered, unless an update is pending: that refuses the repair and leaves the
// decision to the update check (which restores the button outside Start).
TEST_F(StateErrorTest, AcceptingTheRepairOfferAsksTheBuildThenVerifiesOrDefersToTheUpdate)
{
    // Game 37 is asked for as 69, which covers the id mapping, while game 12 is asked for under
    // its own id. An empty build list means no update, so verification follows; version 2.0 for
    // game 12 counts as a pending update and stops it.
    const struct
    {
        int gameId;
        const char *apps;
        const char *askedIds;
        bool verifies;
    } rows[] = {
        {37, "[]", "[69]", true},
        {kErrorGame, R"([{"app_id":12,"version_code":"2.0"}])", "[12]", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.gameId);
        install(row.gameId);
        auto widget = makeWidget(row.gameId);
        ASSERT_TRUE(isIn(machineOf(*widget), fsm::kStart));
        // The reply is scripted before the error so that it is ready when accepting the offer
        // sends the request.
        server.script("GET", kLastBuildPath,
                      apiReply(QByteArray(R"({"apps":)") + row.apps + "}"));
        LogCapture log;
        fail(2006, row.gameId);
        ASSERT_EQ(visible<CommonRepairConfirmDialog>().size(), 1);
        EXPECT_TRUE(server.requestsTo(kLastBuildPath).isEmpty()) << "nothing before the answer";
        visible<CommonRepairConfirmDialog>().front()->accept();
        if (row.verifies) {
            ASSERT_TRUE(waitUntil([&] { return visible<RequestVerifyDialog>().size() == 1; }));
        } else {
            // A dialog that must not appear cannot be waited for. The log line marks the moment
            // the update path is taken, and only after it does the check for no verify dialog mean
            // anything.
            ASSERT_TRUE(waitUntil(
                [&] { return log.contains("processGameCrash: about to call onUpdateBuildInfo"); }));
            EXPECT_TRUE(isIn(machineOf(*widget), fsm::kUpdate)) << machineOf(*widget).uiStateId();
            EXPECT_TRUE(visible<RequestVerifyDialog>().isEmpty());
        }
        const auto requests = server.requestsTo(kLastBuildPath);
        ASSERT_EQ(requests.size(), 1);
        // The id list is compared in decoded form, because the brackets of "[69]" may be
        // percent-encoded in the query.
        EXPECT_EQ(QUrlQuery(QString::fromUtf8(requests.front().query))
                      .queryItemValue(QStringLiteral("app_ids"), QUrl::FullyDecoded),
                  QString::fromLatin1(row.askedIds));
        // The next row again expects no verify dialog at the start and exactly one request, so
        // both are reset here.
        for (RequestVerifyDialog *dialog : visible<RequestVerifyDialog>())
            dialog->hide();
        server.clear();
    }
}

TEST_F(StateErrorTest, AFailedUpdateShowsTheDialogEveryTime)
{
    install(kErrorGame);
    auto widget = makeWidget(kErrorGame);
    LogCapture log;
    // Four rounds go one past the third failure, the point where a first download is cleaned up;
    // an installed game must keep its files and get no automatic retry click.
    for (int error = 0; error < 4; ++error) {
        machineOf(*widget).Advance(CGDownloadCode::Start);
        fail(1);
        // Runs the pending `deleteLater` calls, which no event loop handles here, so that a dialog
        // of an earlier round is not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(visible<KivDialogDownloadError>().size(), 1) << error;
    }
    EXPECT_FALSE(log.contains("animateClick"));
    EXPECT_TRUE(QFile::exists(repository()->installPath(kErrorGame) + QStringLiteral("/game.bin")));
}

TEST_F(StateErrorTest, TheThirdFailureOfAFirstDownloadRemovesOnlyWhatTheDownloadMade)
{
    // The third path climbs out of the game folder: from games/twelve, "../escape.txt" is
    // games/escape.txt, the `outside` file that has to survive.
    recordDownloadInfo(kErrorGame, R"({"app_id":12,"main_content":{"files":[
        {"path":"bin/game.exe","size":1},{"path":"data/a.pak","size":1},
        {"path":"../escape.txt","size":1}]}})");
    const QString outside = QDir::home().filePath(QStringLiteral("games/escape.txt"));
    const struct
    {
        const char *name;
        bool playersFile;
        bool folderStays;
    } rows[] = {
        {"beside the player's file", true, true},
        {"download files only", false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = QDir::home().filePath(QStringLiteral("games/twelve"));
        // Leaves the folder as a broken download would: a finished file, a partial one known only
        // by its .aria2 companion, and the downloader's own state folder. The list names
        // data/a.pak, so the companion has to go with it.
        writeFile(folder + QStringLiteral("/bin/game.exe"));
        writeFile(folder + QStringLiteral("/data/a.pak.aria2"));
        writeFile(folder + QStringLiteral("/.dlstorage/downloading/12_app.state"));
        writeFile(outside);
        if (row.playersFile)
            writeFile(folder + QStringLiteral("/save/mine.sav"));
        repository()->setInstallPath(kErrorGame, folder);
        repository()->setHalfDownloadFlag(kErrorGame, 1);
        auto widget = makeWidget(kErrorGame);
        LogCapture log;
        failThreeDownloads(machineOf(*widget));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/bin")));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/data")));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/.dlstorage")));
        EXPECT_EQ(QFileInfo::exists(folder + QStringLiteral("/save/mine.sav")), row.playersFile);
        EXPECT_EQ(QFileInfo(folder).isDir(), row.folderStays);
        EXPECT_TRUE(QFile::exists(outside));
        EXPECT_TRUE(repository()->installPath(kErrorGame).isEmpty());
        EXPECT_FALSE(repository()->hasHalfDownloadFlag(kErrorGame));
        // The retry click may come after the clean-up has ended, so it is waited for instead of
        // checked at once.
        ASSERT_TRUE(waitUntil([&] { return log.contains("animateClick"); }));
        // The first row leaves the player's file behind; if it stayed, the second row's folder
        // could not become empty and be removed.
        QDir(folder).removeRecursively();
    }
}

TEST_F(StateErrorTest, TheThirdFailureWithoutAFolderOfItsOwnRemovesNothing)
{
    recordDownloadInfo(kErrorGame, R"({"app_id":12,"main_content":{"files":[{"path":"x","size":1}]}})");
    // An empty path, a relative one and the root cannot be taken as the game's own folder, so the
    // clean-up has to refuse each and log it.
    for (const QString &path : {QString(), QStringLiteral("relative"), QStringLiteral("/")}) {
        SCOPED_TRACE(path.toStdString());
        repository()->setInstallPath(kErrorGame, path);
        auto widget = makeWidget(kErrorGame);
        LogCapture log;
        failThreeDownloads(machineOf(*widget));
        EXPECT_TRUE(log.contains("left alone")) << log.text();
        EXPECT_TRUE(QDir::home().exists());
    }
}

TEST_F(StateErrorTest, TheDialogsAnswers)
{
    QSignalSpy feedback(games().get(), &MyGamesModel::sigFeedback);
    QSignalSpy navigate(games().get(), &MyGamesModel::sigFeedbackNavigate);
    install(kErrorGame);
    auto widget = makeWidget(kErrorGame);
    LogCapture log;

    fail(9);
    ASSERT_EQ(visible<KivDialogSpaceError>().size(), 1);
    visible<KivDialogSpaceError>().front()->reject();
    EXPECT_EQ(feedback.size(), 1);

    // This code opens the general error dialog, and accepting it leads to a feedback page instead
    // of a retry.
    fail(208);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visible<KivDialogSpaceError>().isEmpty());
    ASSERT_EQ(visible<KivDialogDownloadError>().size(), 1);
    visible<KivDialogDownloadError>().front()->accept();
    ASSERT_EQ(navigate.size(), 1);
    EXPECT_EQ(navigate.front().at(0).toInt(), 4);
    EXPECT_EQ(navigate.front().at(1).toMap().value(QStringLiteral("id")).toString(),
              QStringLiteral("689"));
    // Has to stand before the last failure: the log keeps growing, and the retry below writes the
    // same word.
    EXPECT_FALSE(log.contains("animateClick"));

    // Without an update on record the failure was the game's download: it retries with a click.
    fail(1);
    ASSERT_EQ(visible<KivDialogDownloadError>().size(), 1);
    visible<KivDialogDownloadError>().front()->accept();
    EXPECT_TRUE(log.contains("animateClick"));
}

} // namespace
