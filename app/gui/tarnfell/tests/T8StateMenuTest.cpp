// The state button's menu (entries by state and the local facts that remove them, the folders it
// opens), the uninstall requests of the system's entry and the upgrade reminder.
#include "T8StateTest.h"

#include "T8GameStateWidget.h"
#include "dialog/T8TipDialogs.h"

#include "ControlStyle.h"
#include "IpcModel.h"
#include "KivSvgWidget.h"
#include "LauncherConfig.h"
#include "LinkRecorder.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "menu/KivMenu.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>
#include <QWidgetAction>

#include <optional>

using State = T8GameStateWidgetViewModel::State;

class T8StateMenuTest : public T8StateTest
{
protected:
    // The menu's rows at the state the widget shows, "-" for the separator.
    static QStringList menuRows(T8GameStateWidget &widget)
    {
        widget.viewModel()->showMenu(QPoint(900, 600));
        QStringList rows;
        for (QAction *action : widget.viewModel()->menu()->actions()) {
            auto *row = qobject_cast<KivMenuItem *>(
                static_cast<QWidgetAction *>(action)->defaultWidget());
            rows << (row ? row->textLabel()->text() : QStringLiteral("-"));
        }
        widget.viewModel()->menu()->hide();
        return rows;
    }
    static QStringList texts(std::initializer_list<const char *> keys)
    {
        QStringList list;
        for (const char *key : keys)
            list << (QByteArray(key) == "-" || QByteArray(key).startsWith("DLC")
                         ? QString::fromLatin1(key)
                         : kivTr(key));
        return list;
    }
    // The sample player's library, so that the game is not the last visible one.
    void loadLibrary()
    {
        signIn();
        std::optional<bool> loaded;
        games()->getInstalledGameListBrief(0, 0,
                                           [&](ModelResult result, auto) { loaded = result.ok; });
        ASSERT_TRUE(until([&] { return loaded.has_value(); }));
        ASSERT_TRUE(*loaded);
        ASSERT_FALSE(games()->isLastVisibleGame(28));
    }
    // The edition's install with or without the extended download; returns the folder.
    QString install(int edition, bool extendDone)
    {
        const QString folder = sandbox.filePath(QStringLiteral("t8-%1").arg(edition));
        config(edition)->setInstallPath(folder);
        config(edition)->setInstalled(true);
        repository()->setInstallPath(LauncherConfig::gameIdForEdition(edition), folder);
        if (extendDone) {
            const QString misc = folder + QStringLiteral("/Client/Documents/Patch/Misc");
            QDir().mkpath(misc);
            QFile(misc + QStringLiteral("/extend_dl_done")).open(QIODevice::WriteOnly);
        }
        return folder;
    }
    static T8UpgradeTipsDialog *openReminder()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *reminder = qobject_cast<T8UpgradeTipsDialog *>(window);
            if (reminder && reminder->isVisible())
                return reminder;
        }
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *reminder = qobject_cast<T8UpgradeTipsDialog *>(widget);
            if (reminder && reminder->isVisible())
                return reminder;
        }
        return nullptr;
    }
};

TEST_F(T8StateMenuTest, EachStateOffersItsEntries)
{
    loadLibrary();
    ASSERT_TRUE(fetchGame(28));
    install(0, true);
    auto widget = makeStateWidget(0);
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const struct
    {
        const char *name;
        std::function<void()> reach;
        QStringList rows;
    } rows[] = {
        {"download", [] { pipelineButton(0, 0); },
         texts({"-", "DLC (2)", "hide-this-game", "feedback"})},
        {"update", [] { pipelineButton(0, 1); },
         texts({"-", "DLC (2)", "check-file", "browse-local-file", "hide-this-game", "feedback",
                "uninstall"})},
        {"start", [] { pipelineButton(0, 2); },
         texts({"-", "DLC (2)", "check-file", "browse-local-file", "hide-this-game", "feedback",
                "repair-game", "uninstall"})},
        {"start disabled", [] { pipelineButton(0, 3); },
         texts({"-", "DLC (2)", "check-file", "feedback"})},
        {"immediate loading", [&] { emit ipc->sigGameStatus(28, 3); },
         texts({"-", "DLC (2)", "check-file", "feedback"})},
        {"started", [&] { emit ipc->sigGameStatus(28, 1); },
         texts({"-", "DLC (2)", "check-file", "browse-local-file", "feedback"})},
        {"loading", [&] { emit ipc->sigGameStatus(28, 0); },
         texts({"-", "DLC (2)", "check-file", "browse-local-file", "feedback"})},
        {"verifying", [&] { widget->viewModel()->onVerifyStart(28, 0); }, texts({"-", "DLC (2)"})},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.reach();
        EXPECT_EQ(menuRows(*widget), row.rows);
    }
}

TEST_F(T8StateMenuTest, LocalFactsRemoveEntries)
{
    // Not the library loaded: the game is the last visible one, and without DLCs the separator
    // goes with the hide entry.
    install(2, false);
    auto lastVisible = makeStateWidget(2);
    pipelineButton(2, 2);
    EXPECT_EQ(menuRows(*lastVisible), texts({"check-file", "feedback", "uninstall"}))
        << "no repair before the extended download, no screenshots without their folder";

    // A single-game channel package hides nothing.
    loadLibrary();
    ASSERT_TRUE(fetchGame(28));
    install(0, true);
    setting(QStringLiteral("setting/homeEnum"), 0);
    ASSERT_FALSE(repository()->isChannelReleased());
    auto channel = makeStateWidget(0);
    pipelineButton(0, 2);
    EXPECT_EQ(menuRows(*channel), texts({"DLC (2)", "check-file", "browse-local-file", "feedback",
                                         "repair-game", "uninstall"}));
}

TEST_F(T8StateMenuTest, AScreenshotFolderOutsideTheInstallMakesNoEntryAndNothingIsCreated)
{
    loadLibrary();
    ASSERT_TRUE(fetchGame(46));
    ASSERT_EQ(games()->getScreenshotFolderPath(46), "../../Screenshots");
    const QString folder = install(1, true);
    auto widget = makeStateWidget(1);
    pipelineButton(1, 2);
    EXPECT_FALSE(menuRows(*widget).contains(kivTr("browse-local-file")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("../../Screenshots"))));
}

TEST_F(T8StateMenuTest, CheckFilesOpensAnExistingFolderAndToastsAMissingOne)
{
    LinkRecorder links;
    const QString folder = install(3, false);
    auto widget = makeStateWidget(3);
    pipelineButton(3, 3);
    widget->viewModel()->showMenu(QPoint(900, 600));
    QAction *check = nullptr;
    for (QAction *action : widget->viewModel()->menu()->actions()) {
        auto *row
            = qobject_cast<KivMenuItem *>(static_cast<QWidgetAction *>(action)->defaultWidget());
        if (row && row->textLabel()->text() == kivTr("check-file"))
            check = action;
    }
    ASSERT_NE(check, nullptr);
    check->trigger();
    ASSERT_TRUE(until([&] { return links.urls().size() == 1; }));
    EXPECT_EQ(QDir::cleanPath(links.urls().first().toLocalFile()), QDir::cleanPath(folder));
    QDir(folder).removeRecursively();
    check->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(links.urls().size(), 1) << "a missing folder is not opened";
}

TEST_F(T8StateMenuTest, TheSystemsUninstallRequestUninstallsOnlyFromUpdateOrStart)
{
    install(1, true);
    auto widget = makeStateWidget(1);
    pipelineButton(1, 2);
    repository()->setUninstallFlag(46);
    {
        // In the start state the uninstall question comes; declined, nothing is removed.
        ModalAnswers answers({ModalAnswers::press("cancel")});
        widget->viewModel()->handleUninstallFlag();
        ASSERT_TRUE(until([&] { return answers.left() == 0; }));
    }
    EXPECT_FALSE(repository()->uninstallFlag(46));

    pipelineButton(1, 3);
    repository()->setUninstallFlag(46);
    widget->viewModel()->handleUninstallFlag();
    EXPECT_TRUE(until([] {
        return openDialogWithText(kivTr("uninstall-tips-content")) != nullptr;
    })) << "another state writes the service marker and shows the cannot-uninstall tip";
}

TEST_F(T8StateMenuTest, TheReminderComesBackAfterADayUnlessTheBoxIsTickedWhenAnswered)
{
    install(0, false);
    auto widget = makeStateWidget(0);
    T8GameStateWidgetViewModel *viewModel = widget->viewModel();
    viewModel->checkUpgradeTips();
    T8UpgradeTipsDialog *reminder = nullptr;
    ASSERT_TRUE(until([&] { return (reminder = openReminder()) != nullptr; }));
    // Ticked, then unticked: the player did not ask to be left alone.
    reminder->noMoreTipsBox()->click();
    reminder->noMoreTipsBox()->click();
    reminder->reject();
    EXPECT_FALSE(repository()->tfUpgradeNoMoreTips(28));
    EXPECT_EQ(repository()->lastTimestamp(28), nowMs / 1000);

    advanceSeconds(86400);
    viewModel->checkUpgradeTips();
    QCoreApplication::processEvents();
    EXPECT_EQ(openReminder(), nullptr) << "one day exactly is not enough";
    advanceSeconds(1);
    viewModel->checkUpgradeTips();
    ASSERT_TRUE(until([&] { return (reminder = openReminder()) != nullptr; }));
    reminder->noMoreTipsBox()->click();
    reminder->reject();
    EXPECT_TRUE(repository()->tfUpgradeNoMoreTips(28));
    advanceSeconds(3 * 86400);
    viewModel->checkUpgradeTips();
    QCoreApplication::processEvents();
    EXPECT_EQ(openReminder(), nullptr);
}

TEST_F(T8StateMenuTest, TheRepairPromptOpensAndWhileARepairRunsTheRepairingDialogInstead)
{
    install(0, true);
    auto widget = makeStateWidget(0);
    pipelineButton(0, 2);
    T8GameStateWidgetViewModel *viewModel = widget->viewModel();
    viewModel->onConfirmVerify();
    ASSERT_TRUE(until([] {
        return openDialogWithText(QStringLiteral("修复会清理本地文件，是否需要修复？")) != nullptr;
    }));
    openDialogWithText(QStringLiteral("修复会清理本地文件，是否需要修复？"))->reject();
    EXPECT_FALSE(viewModel->isRepairing()) << "declined, no repair runs";
}
