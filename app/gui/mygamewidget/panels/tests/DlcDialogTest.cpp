// The DLC dialog and its cards: one card per DLC with the count in the title and the height
// following the cards, the card's states from DlcModel's reports and statuses, the state
// button's calls (through a DlcModel that records them), the path dialog before a first
// download, the more menu, and sign-out emptying the dialog.
#include "PanelsTest.h"

#include "KivDlcDialog.h"
#include "KivDlcDigest.h"

#include "ControlStyle.h"
#include "DlcModel.h"
#include "KivPathSelectionDialog.h"
#include "LinkRecorder.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "UserSessionModel.h"
#include "svgbutton/KivButtons.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

namespace {

// Records the download, pause and folder calls in place of the real engines.
class RecordingDlcModel : public DlcModel
{
public:
    // Filled in call order, so a test can compare the whole sequence. The overrides do not call
    // the base class, so no status follows from them and the tests emit the statuses themselves.
    std::vector<QString> calls;

    void setDlcDownloadPaused(int gameId, int contentId, bool paused) override
    {
        calls.push_back(
            QStringLiteral("%1 %2 %3").arg(paused ? "pause" : "resume").arg(gameId).arg(contentId));
    }
    void openDlcFolder(int gameId, int contentId) override
    {
        calls.push_back(QStringLiteral("folder %1 %2").arg(gameId).arg(contentId));
    }
    void startDownloader(int gameId, int contentId) override
    {
        calls.push_back(QStringLiteral("start %1 %2").arg(gameId).arg(contentId));
    }
    // Removes nothing; the library announces the removal from the event loop, as after a real one.
    void uninstallDlc(int gameId, int contentId) override
    {
        calls.push_back(QStringLiteral("uninstall %1 %2").arg(gameId).arg(contentId));
        const auto games = ModelProvider::getModel<MyGamesModel>();
        // Queued, so the signal arrives only once events are processed, after this call has
        // returned. The lambda holds its own pointer to the model, which keeps it alive until
        // then.
        QMetaObject::invokeMethod(
            games.get(),
            [games, gameId, contentId] { emit games->sigUninstalled(gameId, contentId); },
            Qt::QueuedConnection);
    }
};

// The game is always 24, so tests tell entries apart by content id alone. Signals meant for a card
// have to carry both numbers.
AppDlcEntry dlcEntry(int contentId)
{
    AppDlcEntry dlc;
    dlc.app_id = 24;
    dlc.app_content_id = contentId;
    dlc.display_name = "Night Market " + std::to_string(contentId);
    dlc.is_show_download = 1;
    return dlc;
}

class DlcDialogTest : public PanelsTest
{
protected:
    // Registers the recorder under DlcModel's id, so code that asks ModelProvider for DlcModel
    // gets it. Each test has its own fixture and so starts with an empty call list.
    DlcDialogTest()
        : PanelsTest({{DlcModel::kModelId, std::make_shared<RecordingDlcModel>()}})
    {}

    // The cast holds only because the constructor registered a RecordingDlcModel under this id.
    static RecordingDlcModel &dlcs()
    {
        return static_cast<RecordingDlcModel &>(*ModelProvider::getModel<DlcModel>());
    }

    static QString buttonText(const KivDlcDigest &card) { return card.stateButton()->text(); }

    // The index has to be below the layout's count, since itemAt returns null beyond it.
    static KivDlcDigest *cardAt(KivDlcDialog &dialog, int index)
    {
        return qobject_cast<KivDlcDigest *>(dialog.listLayout()->itemAt(index)->widget());
    }
};

TEST_F(DlcDialogTest, OneCardPerDlcTheCountInTheTitleAndTheHeightFollowingTheCards)
{
    KivDlcDialog dialog(getMainWindow());
    EXPECT_TRUE(dialog.addDlcDigest(dlcEntry(2402)));
    // The same content id again is refused, and the count, title and height checked below still
    // stand for one card.
    EXPECT_FALSE(dialog.addDlcDigest(dlcEntry(2402)));
    EXPECT_EQ(dialog.cardCount(), 1);
    EXPECT_EQ(dialog.height(), 266);
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("dialogTitleLabel"))->text(),
              kivTr("additional-title").arg(1));
    EXPECT_TRUE(cardAt(dialog, 0)->isSeparatorHidden());
    EXPECT_TRUE(dialog.addDlcDigest(dlcEntry(2403)));
    EXPECT_EQ(dialog.height(), 374);
    EXPECT_TRUE(dialog.addDlcDigest(dlcEntry(2404)));
    EXPECT_TRUE(dialog.addDlcDigest(dlcEntry(2405)));
    // Each card adds 108 pixels to a base of 158, giving 266 and 374, but only up to three: four
    // cards stay at 158 + 3 * 108 = 482.
    EXPECT_EQ(dialog.height(), 482);
    EXPECT_EQ(dialog.width(), 580);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cardAt(dialog, i)->isSeparatorHidden(), i == 3) << i;
    dialog.show();
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("dlc-dialog-four-cards")));
}

TEST_F(DlcDialogTest, TheCardFollowsReportsAndStatusesOfItsOwnDlcOnly)
{
    KivDlcDialog dialog(getMainWindow());
    dialog.addDlcDigest(dlcEntry(2402));
    KivDlcDigest &card = *cardAt(dialog, 0);
    auto &model = dlcs();
    EXPECT_EQ(buttonText(card), kivTr("install"));
    emit model.sigUpdateStatus(24, 2402, 1);
    EXPECT_EQ(card.state(), 1);
    const QString installing = kivTr("installed");
    // The report of 20 after 30 leaves 30 on the button: progress does not run backwards.
    for (const auto &[report, shown] : std::vector<std::pair<QString, QString>>{
             {"10", "10"}, {"30", "30"}, {"20", "30"}, {"40", "40"}}) {
        emit model.sigReport(24, 2402, report, {}, {}, {});
        EXPECT_EQ(buttonText(card), installing + " " + shown + "%") << report.toStdString();
    }
    // Each of these three differs from the card in one number, the game or the content id, and
    // none may change it.
    emit model.sigReport(25, 2402, "60", {}, {}, {});
    emit model.sigDownloadProgress(24, 2403, "60", {}, {});
    emit model.sigUpdateStatus(24, 2403, 4);
    EXPECT_EQ(buttonText(card), installing + " 40%");
    emit model.sigUpdateStatus(24, 2402, 4);
    EXPECT_EQ(buttonText(card), kivTr("download-pause") + " 40%");
    // Statuses from the model and states of the card are separate numberings. Status 7 puts the
    // card back into state 1, and status 10 makes the button offer the install, while card state
    // 10, reached below through progress 100, means installed.
    emit model.sigUpdateStatus(24, 2402, 7);
    EXPECT_EQ(card.state(), 1);
    emit model.sigUpdateStatus(24, 2402, 10);
    EXPECT_EQ(buttonText(card), kivTr("install"));
    emit model.sigUpdateStatus(24, 2402, 1);
    emit model.sigDownloadProgress(24, 2402, "100", {}, {});
    EXPECT_EQ(card.state(), 10);
    EXPECT_EQ(buttonText(card), kivTr("dlc-start"));
    emit games()->sigUninstalled(24, 2402);
    EXPECT_EQ(card.state(), 0);
}

TEST_F(DlcDialogTest, TheStateButtonsClicksReachDlcModel)
{
    // With a folder stored, the first click starts the download at once; without one the path
    // dialog would open, as the next test shows.
    repository()->setDlcInstallPath(24, 2402, QDir::home().filePath(QStringLiteral("Games/Dlc")));
    KivDlcDialog dialog(getMainWindow());
    dialog.addDlcDigest(dlcEntry(2402));
    KivDlcDigest &card = *cardAt(dialog, 0);
    auto &model = dlcs();
    card.stateButton()->click();
    // The recorder changes no state, so the statuses are sent by hand between clicks. The same
    // button then starts, pauses in state 1, resumes after status 4 and opens the folder in state
    // 10.
    emit model.sigUpdateStatus(24, 2402, 1);
    card.stateButton()->click();
    emit model.sigUpdateStatus(24, 2402, 4);
    card.stateButton()->click();
    card.setState(10);
    card.stateButton()->click();
    EXPECT_EQ(model.calls, (std::vector<QString>{"start 24 2402", "pause 24 2402", "resume 24 2402",
                                                 "folder 24 2402"}));
}

TEST_F(DlcDialogTest, WithoutAStoredFolderThePathDialogComesFirst)
{
    fetchRecord(24);
    KivDlcDialog dialog(getMainWindow());
    dialog.addDlcDigest(dlcEntry(2402));
    KivDlcDigest &card = *cardAt(dialog, 0);
    {
        // Has to exist before the click, because the answer is given while the dialog is open. The
        // scope removes it before the confirming one is set up.
        ModalAnswers cancel({[](QDialog *shown) {
            shown->reject();
        }});
        card.stateButton()->click();
    }
    EXPECT_TRUE(dlcs().calls.empty());
    EXPECT_TRUE(repository()->dlcInstallPath(24, 2402).isEmpty());
    QString chosen;
    ModalAnswers confirm({[&chosen](QDialog *shown) {
        auto *paths = static_cast<KivPathSelectionDialog *>(shown);
        paths->lineEdit()->setText(QDir::home().filePath(QStringLiteral("Games/Dlc")));
        paths->onInstall();
        // Taken from the dialog after the install, so the stored folder is compared with the path
        // the dialog settled on, not with the text typed in.
        chosen = paths->path();
    }});
    card.stateButton()->click();
    EXPECT_EQ(repository()->dlcInstallPath(24, 2402), chosen);
    EXPECT_EQ(dlcs().calls, (std::vector<QString>{"start 24 2402"}));
}

TEST_F(DlcDialogTest, TheMoreMenuHasRowsOnlyWhenInstalledAndManageOpensAnExistingFolder)
{
    KivDlcDialog dialog(getMainWindow());
    dialog.addDlcDigest(dlcEntry(2402));
    dialog.show();
    KivDlcDigest &card = *cardAt(dialog, 0);
    // Fetches the menu on each call, so it counts the rows of the current one. Separators and
    // hidden actions are left out.
    const auto visibleRows = [&card] {
        int rows = 0;
        for (QAction *action : card.viewModel().menu()->actions())
            rows += action->isVisible() && !action->isSeparator();
        return rows;
    };
    card.moreButton()->click();
    ASSERT_NE(card.viewModel().menu(), nullptr);
    EXPECT_EQ(visibleRows(), 0);

    card.setState(10);
    card.moreButton()->click();
    EXPECT_EQ(visibleRows(), 2);
    EXPECT_TRUE(saveShot(card.viewModel().menu(), QStringLiteral("dlc-more-menu")));

    LinkRecorder links;
    const QString folder = QDir::home().filePath(QStringLiteral("Games/Dlc"));
    repository()->setDlcInstallPath(24, 2402, folder);
    card.viewModel().showDlcFolder(); // missing: the toast, nothing opened
    // Gives an opening that was merely queued the chance to happen before the list is checked to
    // be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(links.urls().isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    card.viewModel().showDlcFolder();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !links.urls().isEmpty(); }, 5000));
    EXPECT_EQ(links.urls().at(0), QUrl::fromLocalFile(folder));
}

TEST_F(DlcDialogTest, UninstallRunsTheRemovalOnlyAfterTheConfirmation)
{
    // A stored version marks the DLC as installed, so the new card starts in state 10, which the
    // uninstall needs.
    repository()->setDlcVersionCode(24, 2402, QStringLiteral("1.0"));
    KivDlcDialog dialog(getMainWindow());
    dialog.addDlcDigest(dlcEntry(2402));
    KivDlcDigest &card = *cardAt(dialog, 0);
    ASSERT_EQ(card.state(), 10);
    {
        ModalAnswers cancel({[](QDialog *shown) {
            shown->reject();
        }});
        card.viewModel().uninstallDlc();
    }
    EXPECT_TRUE(dlcs().calls.empty());
    EXPECT_EQ(card.state(), 10);
    ModalAnswers confirm({[](QDialog *shown) {
        shown->accept();
    }});
    card.viewModel().uninstallDlc();
    EXPECT_EQ(dlcs().calls, (std::vector<QString>{"uninstall 24 2402"}));
    // Checked with no event processing after the call, so the card has to be back in state 0 by
    // the time uninstallDlc returns.
    EXPECT_EQ(card.state(), 0);
}

TEST_F(DlcDialogTest, SignOutEmptiesAndClosesTheDialog)
{
    KivDlcDialog dialog(getMainWindow());
    dialog.addDlcDigest(dlcEntry(2402));
    dialog.addDlcDigest(dlcEntry(2403));
    dialog.show();
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.cardCount(), 0);
    EXPECT_EQ(dialog.listLayout()->count(), 0);
    // Accepted again, though a repeated id is refused while its card is present: sign-out has to
    // forget the ids as well as the cards, and the title counts from 1 again.
    EXPECT_TRUE(dialog.addDlcDigest(dlcEntry(2402)));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("dialogTitleLabel"))->text(),
              kivTr("additional-title").arg(1));
}

} // namespace
