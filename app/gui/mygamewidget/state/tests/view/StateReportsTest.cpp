// The version label, the feedback log, the network detection entry and the report rewrites.
#include "GameStateViewTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"

#include "ControlStyle.h"
#include "GameStateModel.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NetworkCheckDialog.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

// Over the shown main window, the parent of the menu and the dialogs.
class StateReportsTest : public GameStateViewTest
{
protected:
    // The window is shown in the constructor, so it already exists when a test body makes its
    // first widget and later looks up dialogs among the window's children.
    StateReportsTest() { showMainWindow(); }
};

// Finds the label by its object name; it returns null when the widget has no such child, so
// callers dereference it only for rows that expect a text.
QLabel *versionLabel(const KivGameStateWidget &widget)
{
    return widget.findChild<QLabel *>(QStringLiteral("AppOriginVersion"));
}

// Each row stores a version, puts a page into one state and compares the text of the view model
// with that of the label. Game 7 gets one line, such as the prefix followed by 2.1, and only from
// the installed states on. Game 132 gets two lines, its own version and the latest one, joined by
// a line break.
TEST_F(StateReportsTest, TheVersionLabelShowsTheStoredAndLatestVersions)
{
    const QString v = kivTr("game-version"), mine = kivTr("my_version"),
                  latest = kivTr("new_version");
    const struct
    {
        int gameId;
        int index;
        QString stored;
        QString text; // empty: hidden
    } rows[] = {
        // Not yet installed first: an installation stays for the later rows.
        {7, fsm::kDownload, QStringLiteral("2.1"), QString()},
        {132, fsm::kDownload, QStringLiteral("A"), QString()},
        {7, fsm::kStart, QStringLiteral("2.1"), v + QStringLiteral("2.1")},
        {7, fsm::kUpdate, QStringLiteral("2.1"), v + QStringLiteral("2.1")},
        {7, fsm::kStarted, QStringLiteral("2.1"), v + QStringLiteral("2.1")},
        {7, fsm::kStart, QString(), QString()},
        {132, fsm::kStart, QStringLiteral("A"),
         mine + QStringLiteral("A\n") + latest + QStringLiteral("A")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.gameId) + " " + std::to_string(row.index) + " "
                     + row.stored.toStdString());
        // The version is written for each row, the empty one included, because the repository
        // outlives the widget and would otherwise still hold the value of the row before.
        repository()->setOriginVersion(row.gameId, row.stored);
        auto widget = widgetIn(row.index, row.gameId);
        // An explicit redraw, so that the label is compared after the stored version has surely
        // been read.
        widget->updateGameState();
        KivGameStateWidgetViewModel &vm = viewModelOf(*widget);
        EXPECT_EQ(vm.appVersionLabelText(), row.text);
        EXPECT_EQ(vm.appVersionLabelVisible() && !row.text.isEmpty(), !row.text.isEmpty());
        if (!row.text.isEmpty()) {
            EXPECT_FALSE(versionLabel(*widget)->isHidden());
            EXPECT_EQ(versionLabel(*widget)->text(), row.text);
        }
    }
}

// The same call is made twice, before and after a downloader log exists. The two time entries need
// no file, while the download.log entry with its creation and modification times appears only in
// the second run.
TEST_F(StateReportsTest, TheFeedbackLogNamesOnlyFilesThatExist)
{
    install(7);
    const QString folder = repository()->installPath(7);
    auto widget = makeWidget(7);
    LogCapture log;
    viewModelOf(*widget).writeLogBeforeFeedBack();
    EXPECT_TRUE(log.contains("gameLastDownloadTime:"));
    EXPECT_TRUE(log.contains("platformInstallDate:"));
    EXPECT_FALSE(log.contains("download.log")) << "no downloader log yet";

    // The folder has to be made first, since opening a QFile for writing creates the file but not
    // its missing parent folders.
    QDir().mkpath(folder + QStringLiteral("/.dlstorage/downloading"));
    QFile downloadLog(folder + QStringLiteral("/.dlstorage/downloading/download.log"));
    ASSERT_TRUE(downloadLog.open(QIODevice::WriteOnly));
    downloadLog.write("x");
    downloadLog.close();
    // A fresh capture, so that the checks below can be met only by lines of the second call.
    LogCapture again;
    viewModelOf(*widget).writeLogBeforeFeedBack();
    EXPECT_TRUE(again.contains("download.log,createTime="));
    EXPECT_TRUE(again.contains(",lastModifieTime="));
}

// While a transfer runs the network detection asks first; otherwise it opens at once, and a
// closed diagnosis dialog is made anew.
TEST_F(StateReportsTest, TheNetworkCheckAsksFirstOnlyWhileTransferring)
{
    // A paused download counts as not transferring: its dialog opens straight from the call,
    // whereas a running download first puts up a question.
    for (const int index : {fsm::kDownloading, fsm::kDownloadPause}) {
        SCOPED_TRACE(index);
        auto widget = widgetIn(index);
        KivNetWorkCheckDialog *seen = nullptr;
        // The closed dialog may be gone and its address given to the new one.
        QPointer<KivNetWorkCheckDialog> first;
        // Queued before the call because the check dialog is handled while the call that opened it
        // is still running: the timer fires in the dialog's event loop, inspects it and rejects
        // it, which lets the call return. It captures locals by reference, so it has to fire
        // within this pass of the loop.
        QTimer::singleShot(0, [&] {
            seen = getMainWindow()->findChild<KivNetWorkCheckDialog *>();
            first = seen;
            if (seen) {
                EXPECT_TRUE(seen->isVisible());
                EXPECT_EQ(seen->gameId(), 7);
                seen->reject();
            }
        });
        viewModelOf(*widget).onNetworkCheck();
        // Here the timer is still waiting, since only the question is up. Confirming opens the
        // check dialog, and the timer then finds and closes it; without the press, seen would stay
        // null.
        if (index == fsm::kDownloading) {
            EXPECT_EQ(seen, nullptr) << "asked first";
            ASSERT_TRUE(pressDialogButton("confirm"));
        }
        ASSERT_NE(seen, nullptr);
        QTimer::singleShot(0, [&] {
            // A closed dialog may linger as a hidden child of the window, so the first match need
            // not be the new one. The loop below therefore lets a visible dialog replace it, and
            // rejects that one to end the call.
            seen = getMainWindow()->findChild<KivNetWorkCheckDialog *>(QString(),
                                                                       Qt::FindDirectChildrenOnly);
            for (auto *dialog : getMainWindow()->findChildren<KivNetWorkCheckDialog *>())
                if (dialog->isVisible())
                    seen = dialog, dialog->reject();
        });
        viewModelOf(*widget).showNetworkCheckDlg();
        // A null pointer means the first dialog was destroyed, so the second cannot be it; if it
        // still lives, the addresses must differ.
        EXPECT_TRUE(first.isNull() || seen != first.data()) << "made anew after closing";
    }
}

// Progress signals of the model are sent to one page of game 79, and its labels show what was
// changed on the way: sizes dropped for some statuses, and reports of game 101 either ignored or
// shown with another status text.
TEST_F(StateReportsTest, ReportsAreRewrittenBeforeTheyReachTheButton)
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    auto widget = widgetIn(fsm::kDownloading, 79);
    auto *status = widget->findChild<QLabel *>(QStringLiteral("statusLabel"));
    auto *size = widget->findChild<QLabel *>(QStringLiteral("sizeLabel"));

    // The report carries 1 GB of 2 GB, yet the size label ends up empty because of its status text
    // alone.
    emit gameState->sigDownloadProgress(79, QStringLiteral("45%"), QStringLiteral("1 GB"),
                                        QStringLiteral("2 GB"), QStringLiteral("3 MB/s"),
                                        kivTr("download-begin"));
    EXPECT_EQ(size->text(), QString()) << "the begin status clears the figures";

    emit gameState->sigDownloadProgress(79, QStringLiteral("50%"), QStringLiteral("1 GB"),
                                        QStringLiteral("2 GB"), QStringLiteral("3 MB/s"),
                                        kivTr("game-installing-status"));
    EXPECT_EQ(size->text(), QString()) << "79 never shows its size while installing";

    emit gameState->sigDownloadProgress(101, QStringLiteral("10%"), QStringLiteral("1 MB"),
                                        QStringLiteral("9 MB"), QStringLiteral("1 MB/s"),
                                        kivTr("game-downloading-status"));
    EXPECT_NE(size->text(), QStringLiteral("1 MB / 9 MB")) << "not the marked page";

    // With 79 marked as downloading, the same report of 101 that was ignored above now fills this
    // page: 1 MB and 9 MB become "1 MB / 9 MB", and the status sent is replaced by the tip.
    NuboManager::getInstance().setGameDownloading(79, true);
    emit gameState->sigDownloadProgress(101, QStringLiteral("10%"), QStringLiteral("1 MB"),
                                        QStringLiteral("9 MB"), QStringLiteral("1 MB/s"),
                                        kivTr("game-downloading-status"));
    EXPECT_EQ(size->text(), QStringLiteral("1 MB / 9 MB"));
    EXPECT_EQ(status->text(), kivTr("download_nubo_tip"));
    // The manager is a singleton, so a mark left behind would route reports of 101 to game 79 in
    // later tests too.
    NuboManager::getInstance().setGameDownloading(79, false);
}

} // namespace
