// The uninstall progress dialog against the game library's end signals, and the locate-game
// dialogs: their contents, results and self-deletion.
#include "DialogTest.h"
#include "GameRepositionModel.h"
#include "GameStateModel.h"
#include "KivLoadingDialog.h"
#include "KivLottieLabel.h"
#include "LocateGameDialogs.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <functional>

namespace {

constexpr int kUninstalledGame = 5;
constexpr int kDlc = 7;
constexpr int kWholeGameId = KivLoadingDialog::kWholeGame;

class UninstallAndLocateDialogsTest : public DialogTest
{
protected:
    std::shared_ptr<MyGamesModel> games() const { return ModelProvider::getModel<MyGamesModel>(); }
};

// The game library's end signals as the GUI thread receives them. A removal reports from the
// thread pool; a signal spy would record there, beside the test reading it here.
class RemovalEnds : public QObject
{
public:
    explicit RemovalEnds(MyGamesModel *games)
    {
        connect(games, &MyGamesModel::sigUninstalled, this,
                [this](int gameId, int contentId) { uninstalled.append({gameId, contentId}); });
        connect(games, &MyGamesModel::sigCancelUninstall, this,
                [this](int gameId, int contentId) { cancelled.append({gameId, contentId}); });
    }

    int of(int gameId, int contentId) const
    {
        const QPair<int, int> pair{gameId, contentId};
        return uninstalled.count(pair) + cancelled.count(pair);
    }

    QList<QPair<int, int>> uninstalled;
    QList<QPair<int, int>> cancelled;
};

// Waits until the removal the dialog started has reported its end, so that it reaches no later
// case: `times` end signals for the pair, counting those the test emitted itself.
void waitForRemovalEnd(const RemovalEnds &ends, int gameId, int contentId, int times = 1)
{
    // A failure says whether the pool was still busy with the removal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.of(gameId, contentId) >= times; }, 20000))
        << ends.of(gameId, contentId) << " of " << times << " ends; pool threads active "
        << QThreadPool::globalInstance()->activeThreadCount() << " of "
        << QThreadPool::globalInstance()->maxThreadCount();
}

} // namespace

TEST_F(UninstallAndLocateDialogsTest, TheUninstallDialogClosesOnlyOnItsOwnGameAndContent)
{
    showMainWindow();
    struct Row
    {
        const char *name;
        void (MyGamesModel::*signal)(int, int);
        int gameId;
        int contentId;
        bool closes;
    };
    const Row rows[] = {
        {"finished, same pair", &MyGamesModel::sigUninstalled, kUninstalledGame, kWholeGameId, true},
        {"cancelled, same pair", &MyGamesModel::sigCancelUninstall, kUninstalledGame, kWholeGameId, true},
        {"finished, a DLC of the game", &MyGamesModel::sigUninstalled, kUninstalledGame, kDlc, false},
        {"cancelled, a DLC of the game", &MyGamesModel::sigCancelUninstall, kUninstalledGame, kDlc, false},
        {"finished, another game", &MyGamesModel::sigUninstalled, 6, kWholeGameId, false},
        {"cancelled, another game", &MyGamesModel::sigCancelUninstall, 6, kWholeGameId, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const RemovalEnds ends(games().get());
        {
            KivLoadingDialog dialog(getMainWindow());
            dialog.open();
            dialog.startUninstall(kUninstalledGame, kWholeGameId);
            // The real removal reports on the thread pool; its queued notice cannot reach the
            // dialog before the event loop runs again.
            emit(games().get()->*row.signal)(row.gameId, row.contentId);
            EXPECT_EQ(dialog.isVisible(), !row.closes);
            EXPECT_EQ(dialog.result(), row.closes ? QDialog::Accepted : QDialog::Rejected);
        }
        const bool emittedThePair = row.gameId == kUninstalledGame && row.contentId == kWholeGameId;
        waitForRemovalEnd(ends, kUninstalledGame, kWholeGameId, emittedThePair ? 2 : 1);
    }
}

TEST_F(UninstallAndLocateDialogsTest, TheUninstallDialogStartsTheRightRemovalAndExecReturnsOne)
{
    showMainWindow();
    struct Row
    {
        const char *name;
        int contentId;
        bool wholeGame;
    };
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    for (const Row &row : {Row{"whole game", kWholeGameId, true}, Row{"one DLC", kDlc, false}}) {
        SCOPED_TRACE(row.name);
        repo->setDlcInstallPath(kUninstalledGame, kDlc, QStringLiteral("/nonexistent/dlc"));
        QSignalSpy status(ModelProvider::getModel<GameStateModel>().get(),
                          &GameStateModel::sigUpdateStatus);
        const RemovalEnds ends(games().get());
        KivLoadingDialog dialog(getMainWindow());
        dialog.startUninstall(kUninstalledGame, row.contentId);
        // Only the game's removal marks the game as uninstalling.
        EXPECT_EQ(status.count(), row.wholeGame ? 1 : 0);
        // A guard against a removal that never reports: the dialog would then return 0.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &dialog, &QDialog::reject);
        guard.start(30000);
        EXPECT_EQ(dialog.exec(), 1);
        EXPECT_EQ(ends.uninstalled.size() + ends.cancelled.size(), 1);
        waitForRemovalEnd(ends, kUninstalledGame, row.contentId);
        // Only the DLC's removal drops the DLC's record.
        EXPECT_EQ(repo->dlcInstallPath(kUninstalledGame, kDlc).isEmpty(), !row.wholeGame);
    }
}

TEST_F(UninstallAndLocateDialogsTest, TheCloseButtonRejectsWhileTheRemovalGoesOn)
{
    showMainWindow();
    const RemovalEnds ends(games().get());
    KivLoadingDialog dialog(getMainWindow());
    dialog.open();
    EXPECT_EQ(dialog.titleLabel()->text(), kivTr("uninstall"));
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(kivTr("uninstalling") + QStringLiteral("...")));
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("KivLoadingDialog")));
    // A DLC's removal runs to its end here (the whole game's needs the platform's download
    // information). No event is handled between the start and the click, so the removal's end
    // cannot come first.
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    repo->setDlcInstallPath(kUninstalledGame, kDlc, QStringLiteral("/nonexistent/dlc"));
    dialog.startUninstall(kUninstalledGame, kDlc);
    dialog.closeButton()->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_FALSE(dialog.isVisible());
    // Closing asks nothing of the removal: it ends on its own, not cancelled.
    waitForRemovalEnd(ends, kUninstalledGame, kDlc);
    EXPECT_EQ(ends.uninstalled.size(), 1);
    EXPECT_EQ(ends.cancelled.size(), 0);
    EXPECT_TRUE(repo->dlcInstallPath(kUninstalledGame, kDlc).isEmpty());
}

TEST_F(UninstallAndLocateDialogsTest, AnySearchEndRemovesEveryFindingDialogAndRejectingCancels)
{
    showMainWindow();
    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    QPointer<FindingGameDialog> first = new FindingGameDialog(getMainWindow());
    QPointer<FindingGameDialog> second = new FindingGameDialog(getMainWindow());
    first->open();
    second->open();
    EXPECT_EQ(first->titleLabel()->text(), kivTr("find_games"));
    ASSERT_TRUE(first->findChild<KivLottieLabel *>(QStringLiteral("findingSpinner")));
    EXPECT_TRUE(saveShot(first, QStringLiteral("FindingGameDialog")));
    emit reposition->sigFindFileNameFinish(99, 0, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull() && second.isNull(); }));

    // The opener's wiring: rejecting asks the relocation model to stop the search.
    QPointer<FindingGameDialog> third = new FindingGameDialog(getMainWindow());
    bool cancelAsked = false;
    QObject::connect(third, &QDialog::rejected, [&cancelAsked] { cancelAsked = true; });
    QObject::connect(third, &QDialog::rejected, reposition.get(), &GameRepositionModel::onCancel);
    third->open();
    QTest::keyClick(third, Qt::Key_Escape);
    EXPECT_TRUE(cancelAsked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return third.isNull(); }));
}

TEST_F(UninstallAndLocateDialogsTest, LocateOutcomesShowTheirTextsReturnTheirResultsAndGo)
{
    showMainWindow();
    const QString message = kivTr("game_file_not_found");
    struct Row
    {
        const char *name;
        std::function<MessageDialogBase *()> make;
        QString title;
        QString body;
        QStringList buttons;
        int pressed;
        int result;
    };
    const QString name = QString::fromStdString(games()->getGameDisplayName(kUninstalledGame));
    const Row rows[] = {
        {"FindGameSuccessDialog", [] { return new FindGameSuccessDialog(kUninstalledGame, getMainWindow()); },
         kivTr("find_games"), kivTr("following_game_found").arg(name), {kivTr("link_games")}, 0, 1},
        {"FindGameFailureDialog_select",
         [message] { return new FindGameFailureDialog(getMainWindow(), message); },
         kivTr("dialog_title_tips"), message, {kivTr("select_directory"), kivTr("cancel")}, 0, 1},
        {"FindGameFailureDialog_cancel",
         [message] { return new FindGameFailureDialog(getMainWindow(), message); },
         kivTr("dialog_title_tips"), message, {kivTr("select_directory"), kivTr("cancel")}, 1, 0},
        {"AssociateGameSuccessDialog", [] { return new AssociateGameSuccessDialog(getMainWindow()); },
         kivTr("linked_successfully"), kivTr("game_linked_successfully"), {kivTr("ok")}, 0, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<MessageDialogBase> dialog = row.make();
        dialog->open();
        QStringList labels;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(row.title)) << labels.join('|').toStdString();
        EXPECT_TRUE(labels.contains(row.body)) << labels.join('|').toStdString();
        QStringList buttons;
        for (const QPushButton *button : rowButtons(dialog))
            buttons << button->text();
        EXPECT_EQ(buttons, row.buttons);
        EXPECT_TRUE(saveShot(dialog, QString::fromLatin1(row.name)));
        QSignalSpy finished(dialog.data(), &QDialog::finished);
        rowButtons(dialog).at(row.pressed)->click();
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), row.result);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
    }
}

TEST_F(UninstallAndLocateDialogsTest, AClosedSuccessDialogIsNotAnAdoption)
{
    showMainWindow();
    QPointer<FindGameSuccessDialog> dialog = new FindGameSuccessDialog(kUninstalledGame, getMainWindow());
    dialog->open();
    QSignalSpy finished(dialog.data(), &QDialog::finished);
    dialog->closeButton()->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }));
}
