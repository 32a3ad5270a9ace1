// One download entry over the real models: progress routing and its texts, the status table,
// error texts, verification, pause and resume with the emulator's rules, and navigation.
#include "ControlStyle.h"
#include "FileNames.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "svgbutton/KivButtons.h"
#include "KivMenuDownloadItem.h"
#include "KivProgressBar.h"
#include "LogCapture.h"
#include "MenuTest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The cases emit the models' signals themselves, so the entry, its view model and its widgets run
// without a real download.
class DownloadItemTest : public MenuTest
{
protected:
    void TearDown() override
    {
        // The manager is one instance for the whole process, so a download recorded by one case
        // would otherwise reach the next.
        NuboManager::getInstance().setGameDownloading(0, false);
        MenuTest::TearDown();
    }

    static int mainLayer(KivMenuDownloadItem &item) { return item.progressBar()->darkBar()->value(); }
    static int lightLayer(KivMenuDownloadItem &item)
    {
        return item.progressBar()->lightBar()->value();
    }

    // These are the same shared objects the view model connects to, which is why emitting on them
    // reaches the entry.
    const std::shared_ptr<GameRegularModel> regular = ModelProvider::getModel<GameRegularModel>();
    const std::shared_ptr<GameStateModel> state = ModelProvider::getModel<GameStateModel>();
    const std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
};

} // namespace

TEST_F(DownloadItemTest, ProgressOfAnotherEngineMovesTheMainLayerAndShowsItsTexts)
{
    auto item = newItem(42);
    // isVisibleTo() asks whether the icon would show if the entry did, so the entry need not be on
    // screen.
    EXPECT_FALSE(item->diskIcon()->isVisibleTo(item.get())) << "not the downloader program";
    // Speed and status are both empty: the view model turns the speed into "--", and the entry
    // puts its own downloading text in place of the status.
    emit state->sigDownloadProgress(42, "45%", "1.5 GB", "3.3 GB", "", "");
    EXPECT_EQ(mainLayer(*item), 45);
    EXPECT_EQ(lightLayer(*item), 0);
    EXPECT_EQ(item->percentLabel()->text(), "45%");
    EXPECT_EQ(item->sizeLabel()->text(), "1.5 GB / 3.3 GB");
    EXPECT_TRUE(item->downloadSpeedLabel()->text().contains(">--<")) << "empty speed";
    EXPECT_EQ(item->statusLabel()->text(), kivTr("game-downloading-status"));

    // A speed of "default" is no figure: it switches the status to verifying and again shows
    // dashes.
    emit state->sigDownloadProgress(42, "50%", "1.6 GB", "3.3 GB", "default", "");
    EXPECT_EQ(item->statusLabel()->text(), kivTr("download-verifying"));
    EXPECT_TRUE(item->downloadSpeedLabel()->text().contains(">--<"));

    // Build progress before "installing" leaves the percentage alone, afterwards not.
    emit regular->sigBuildProgress(42, "20%", "0.2 GB", "3.3 GB", "90 MB/s", "");
    // Build progress moves the same layer as the download, here back from 50 to 20.
    EXPECT_EQ(mainLayer(*item), 20);
    EXPECT_EQ(item->percentLabel()->text(), "50%");
    EXPECT_EQ(item->diskSizeLabel()->text(), "0.2 GB / 3.3 GB");
    emit state->sigDownloadProgress(42, "99%", "3.3 GB", "3.3 GB", "1 MB/s",
                                    kivTr("game-installing-status"));
    // The report said 99%, but installing fills the bar to 100 and leaves the percentage text at
    // 50%.
    EXPECT_EQ(mainLayer(*item), 100);
    EXPECT_EQ(item->statusLabel()->text(), kivTr("game-installing-status"));
    EXPECT_EQ(item->percentLabel()->text(), "50%");
    emit regular->sigBuildProgress(42, "30%", "1 GB", "3.3 GB", "90 MB/s", "");
    EXPECT_EQ(item->percentLabel()->text(), "30%");

    // Other games' signals change nothing.
    emit state->sigDownloadProgress(60, "5%", "1", "2", "3", "");
    EXPECT_EQ(mainLayer(*item), 30);

    // The downloader program's download moves the light layer (delegate call as its view model
    // makes it for download type 2).
    item->setDownloadProgress("61%", "2 GB", "3.3 GB", "", "5 MB/s", false, true);
    // The sixth argument, mainBar, is false here, so 61 goes to the light layer and the main one
    // keeps the 30 from build progress.
    EXPECT_EQ(lightLayer(*item), 61);
    EXPECT_EQ(mainLayer(*item), 30);
}

TEST_F(DownloadItemTest, TheProgressTextsLeadingNumberFillsTheBarAndShowsAsGiven)
{
    struct Row
    {
        const char *progress;
        int bar;
        const char *label;
    };
    // The bar takes the whole number at the start and stops at 100: "42.5%" gives 42, "abc" gives
    // 0 and "150%" gives 100. The label keeps a text with a percent sign, while "1/3" is cut to
    // its leading number and shown as "1%".
    const Row rows[] = {
        {"45%", 45, "45%"}, {"42.5%", 42, "42.5%"}, {"1/3", 1, "1%"},
        {"abc", 0, "0%"},   {"150%", 100, "150%"},
    };
    // One entry serves all rows, so a row also has to replace what the row before it left, for
    // example 42 falling to 1.
    auto item = newItem(42);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.progress);
        emit state->sigDownloadProgress(42, row.progress, "1", "2", "3", "");
        EXPECT_EQ(mainLayer(*item), row.bar);
        EXPECT_EQ(item->percentLabel()->text(), row.label);
    }
}

// The steps build on each other: each status is sent to the entry as the one before left it, so
// their order matters.
TEST_F(DownloadItemTest, StatusesChangeTheButtonTheTextsAndWhetherProgressShows)
{
    auto item = newItem(42);
    emit regular->sigUpdateStatus(42, 4);
    EXPECT_EQ(item->status(), 4);
    EXPECT_EQ(item->statusLabel()->text(), kivTr("download-pause"));
    EXPECT_TRUE(item->downloadSpeedLabel()->text().contains(">--<"));
    emit state->sigDownloadProgress(42, "80%", "1", "2", "3", "");
    EXPECT_EQ(mainLayer(*item), 0) << "a paused entry ignores progress";
    emit regular->sigUpdateStatus(42, 9);
    EXPECT_EQ(item->status(), 4) << "a failed resume keeps the status";
    emit regular->sigUpdateStatus(42, 7);
    // Resuming (7) is not stored as such; the entry returns to 1, its running state.
    EXPECT_EQ(item->status(), 1);
    // The same report that the paused entry ignored above now moves the bar, so the pause was what
    // held it back.
    emit state->sigDownloadProgress(42, "80%", "1", "2", "3", "");
    EXPECT_EQ(mainLayer(*item), 80);

    // No progress report comes with 15: the entry itself fills the bar and writes 100%.
    emit regular->sigUpdateStatus(42, 15);
    EXPECT_EQ(item->status(), 15);
    EXPECT_EQ(item->statusLabel()->text(), kivTr("download-verifying"));
    EXPECT_EQ(item->percentLabel()->text(), "100%");
    EXPECT_EQ(mainLayer(*item), 100);
    emit regular->sigUpdateStatus(42, 11);
    EXPECT_EQ(item->status(), 11);
    EXPECT_EQ(item->statusLabel()->text(), kivTr("download-complete"));
    emit regular->sigUpdateStatus(42, 10);
    EXPECT_FALSE(item->stateButton()->isEnabled()) << "an error disables the button for good";
    EXPECT_EQ(item->status(), 11);
    LogCapture log;
    // An unknown code must leave the status at 11.
    emit regular->sigUpdateStatus(42, 77);
    EXPECT_EQ(item->status(), 11);
}

TEST_F(DownloadItemTest, ErrorsShowTheirTextsAndTheEmulatorsOwnForAFullDisk)
{
    struct Row
    {
        int gameId;
        int code;
        const char *key;
    };
    // Code 9 appears twice because the text depends on the game: 202 is an emulator game and has
    // its own. Code 5 stands for codes without a text of their own.
    const Row rows[] = {
        {42, 2, "downloader-download-timeout"},     {42, 9, "downloader-disk-space-is-full"},
        {202, 9, "nubo_space_limit"},               {42, 18, "downloader-error-on-create-folder"},
        {42, 32, "downloader-md5-check-error"},     {42, 5, "downloader-unknown-error"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.gameId) + "/" + std::to_string(row.code));
        // A new entry for each row, so a text left by an earlier row cannot satisfy the check.
        auto item = newItem(row.gameId);
        emit state->sigError(row.code, row.gameId, 0);
        EXPECT_EQ(item->statusLabel()->text(), kivTr(row.key));
        // The view model does not connect this signal. Were its code 2 taken for a download error,
        // the timeout text would replace the text of each row with another code.
        emit state->sigInstallError(2, row.gameId);
        EXPECT_EQ(item->statusLabel()->text(), kivTr(row.key)) << "install errors show nothing";
    }
}

TEST_F(DownloadItemTest, VerificationShowsOneDecimalAndFillsTheLightLayer)
{
    auto item = newItem(42);
    // 42.5 is exact as a float, so the text is certain. The main layer drops the fraction and
    // shows 42, where rounding would give 43.
    emit state->sigDownloadVerifyProgress(42, 42.5f);
    EXPECT_EQ(item->statusLabel()->text(), kivTr("game_file_verifing"));
    EXPECT_EQ(item->percentLabel()->text(), "42.5%");
    EXPECT_EQ(mainLayer(*item), 42);
    EXPECT_EQ(lightLayer(*item), 100);
}

TEST_F(DownloadItemTest, PauseAndResumeFollowTheEntryAndTheEmulatorsQueue)
{
    NuboManager &nubo = NuboManager::getInstance();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    auto item = newItem(202);
    // Records the entry's own game as the running download, the state in which a click on the
    // button means pause.
    nubo.setGameDownloading(202, true);

    // Pausing an emulator game without the emulator's uninstaller keeps the recorded id.
    repository->setNuboInstalled(true);
    item->stateButton()->click();
    EXPECT_EQ(item->statusLabel()->text(), kivTr("download-loading"));
    // The pause ends the download in the manager but leaves its id, and the two are checked apart
    // for that reason.
    EXPECT_FALSE(nubo.isGameDownloading());
    EXPECT_EQ(nubo.getDownloadingGameId(), 202);

    // With it (the platform's program name in the emulator's folder), the id is cleared. The
    // folder is the case's own: the home is the whole binary's.
    const QTemporaryDir emulator;
    ASSERT_TRUE(emulator.isValid());
    const QString folder = emulator.path();
    // 101 is the emulator's own id; its install path is where the uninstaller is looked for.
    repository->setInstallPath(101, folder);
    QFile uninstaller(folder + "/" + platform::programFileName(QStringLiteral("uninstall.exe")));
    ASSERT_TRUE(uninstaller.open(QIODevice::WriteOnly));
    // The empty file is enough, since only its presence changes the outcome.
    uninstaller.close();
    // The first pause cleared the downloading flag, so it is set again. No status signal came in
    // between, so the next click is a pause once more.
    nubo.setGameDownloading(202, true);
    item->stateButton()->click();
    EXPECT_EQ(nubo.getDownloadingGameId(), 0);

    // Paused; another emulator game downloads: the resume is refused with the queue dialog.
    emit regular->sigUpdateStatus(202, 4);
    nubo.setGameDownloading(211, true);
    // Capturing starts before the click, because the refusal is logged while the click is handled.
    LogCapture log;
    item->stateButton()->click();
    EXPECT_TRUE(log.contains("other nubo game is downloading"));
    ASSERT_NE(item->queueDialog(), nullptr);
    EXPECT_TRUE(item->queueDialog()->isVisible());
    // A refused resume must change nothing: the entry stays paused and the other game's id stays
    // recorded.
    EXPECT_EQ(item->statusLabel()->text(), kivTr("download-pause"));
    EXPECT_EQ(nubo.getDownloadingGameId(), 211);
    item->queueDialog()->accept();

    // Once it is the only one, the resume goes on and records this game.
    nubo.setGameDownloading(202, false);
    // Leaves no download and no id recorded, so the 202 found below can only come from the resume.
    nubo.setGameDownloading(0, false);
    // The entry still has status 4 from the signal above, so this click resumes.
    item->stateButton()->click();
    EXPECT_EQ(item->statusLabel()->text(), kivTr("download-loading"));
    EXPECT_TRUE(nubo.isGameDownloading());
    EXPECT_EQ(nubo.getDownloadingGameId(), 202);
    // The repository model is shared with other cases, so the flag is put back.
    repository->setNuboInstalled(false);
}

TEST_F(DownloadItemTest, TheIconAndTheTextsOpenTheGamesPageButNotForToolApps)
{
    QSignalSpy hide(games.get(), &MyGamesModel::sigHideDownloadMenu);
    QSignalSpy open(games.get(), &MyGamesModel::sigSwitchSceneFromElsewhere);
    auto item = newItem(42);
    item->show();
    // The window has to be on screen before mouse clicks are sent to its labels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(item.get()));
    item->iconButton()->click();
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(hide.count(), 1);
    // The signal carries the scene first and the game id second.
    EXPECT_EQ(open.last().at(0).value<ui::SceneType>(), ui::SceneTypeGame);
    EXPECT_EQ(open.last().at(1).toInt(), 42);
    QTest::mouseClick(item->nameLabel(), Qt::LeftButton);
    QTest::mouseClick(item->statusLabel(), Qt::LeftButton);
    // One click on the icon and one on each of the two labels make 1 + 2 = 3.
    EXPECT_EQ(open.count(), 3);

    // Hovering a label and leaving it keeps the hand; the icon button resets it.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // The events are sent directly, so the result does not depend on where the real pointer is.
    QCoreApplication::sendEvent(item->nameLabel(), &enter);
    QCoreApplication::sendEvent(item->nameLabel(), &leave);
    EXPECT_EQ(item->cursor().shape(), Qt::PointingHandCursor);
    QCoreApplication::sendEvent(item->iconButton(), &enter);
    QCoreApplication::sendEvent(item->iconButton(), &leave);
    EXPECT_EQ(item->cursor().shape(), Qt::ArrowCursor);

    auto tool = newItem(208, true);
    // isVisible() is false for any child of a hidden window, so the tool entry must be shown for
    // the button check to mean something.
    tool->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool.get()));
    EXPECT_FALSE(tool->stateButton()->isVisible()) << "no pause for tool apps";
    tool->iconButton()->click();
    QTest::mouseClick(tool->nameLabel(), Qt::LeftButton);
    // Still 3 after two more clicks: a tool entry opens no page. The hide count matches, so its
    // clicks leave the menu open too.
    EXPECT_EQ(open.count(), 3);
    EXPECT_EQ(hide.count(), 3);
}
