// The state button's menu (entries by state and the local facts that remove them, the folders it
// opens), the uninstall requests of the system's entry and the upgrade reminder.
#include "T8StateTest.h"

#include "T8GameStateWidget.h"
#include "dialog/T8TipDialogs.h"

#include "ControlStyle.h"
#include "DialogBase.h"
#include "IpcModel.h"
#include "AddedProcesses.h"
#include "FileNames.h"
#include "DevServer.h"
#include "GameStateModel.h"
#include "K204Model.h"
#include "KivToast.h"
#include "ModelSources.h"
#include "LauncherMgr.h"
#include "SqlModel.h"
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
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QThread>
#include <QSignalSpy>
#include <QUrl>
#include <QWidgetAction>

#include <optional>

#include <unistd.h>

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

TEST_F(T8StateMenuTest, AcceptedUninstallTipsStopTheTitleAndUninstallWhileTheButtonShowsDownload)
{
    loadLibrary();
    ASSERT_TRUE(fetchVariant(
        46, {{"uninstall_tips", QJsonObject{{"status", 1}, {"msg", "Leave the old road"}}}}));
    install(1, true);
    auto widget = makeStateWidget(1);
    pipelineButton(1, 2);
    QSignalSpy stopped(title(1).get(), &K204Model::sigGameProcessStopped);
    QSignalSpy hides(games().get(), &MyGamesModel::sigRequestHideGame);
    // What the button and the view model hold when the uninstall begins.
    std::optional<std::pair<int, int>> atUninstall;
    QObject::connect(ModelProvider::getModel<GameStateModel>().get(),
                     &GameStateModel::sigUpdateStatus, widget.get(), [&](int gameId, int) {
                         if (gameId == 46 && !atUninstall)
                             atUninstall = {widget->state(), widget->viewModel()->state()};
                     });
    {
        ModalAnswers answers({ModalAnswers::press("uninstall_pop_up_button")});
        widget->button()->click(); // the tip, then the uninstall's own loop
        EXPECT_EQ(answers.shownTexts, QStringList{QStringLiteral("Leave the old road")});
    }
    EXPECT_EQ(stopped.count(), 1) << "the title's process is stopped first";
    EXPECT_EQ(LauncherMgr::instanceOf(1)->currentStateId(), 0);
    ASSERT_TRUE(atUninstall.has_value()) << "the game's uninstall runs";
    EXPECT_EQ(atUninstall->first, State::GameStateDownload);
    EXPECT_EQ(atUninstall->second, State::GameStateStart) << "the stored state stays";
    ASSERT_EQ(hides.count(), 1) << "not the last visible game: it is hidden";
    EXPECT_EQ(hides.first(), (QList<QVariant>{46, true}));
}

TEST_F(T8StateMenuTest, TheNewGameTipClaimsTheTwoEditionOrReleasesTheChannel)
{
    ModelSources sources; // the session's token on the store's requests
    signIn();
    install(0, true);
    auto widget = makeStateWidget(0);
    pipelineButton(0, 2);
    const auto sql = ModelProvider::getModel<SqlModel>();
    QList<int> switches; // the games the scene switched to
    QObject::connect(games().get(), &MyGamesModel::sigSwitchSceneFromElsewhere, widget.get(),
                     [&](ui::SceneType, int gameId) { switches << gameId; });
    constexpr char kGain[] = "/app/v1/game_store/app_content_goods/free_gain";
    const struct
    {
        int code;
        bool hidden;
        bool switched;
        const char *toast;
    } rows[] = {
        {200, true, true, nullptr},
        {4002, false, true, nullptr},
        {5001, false, false, "already yours"},
        {5002, false, false, "not on sale"},
        {500, false, false, nullptr},
    };
    int tip = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        KivToast::instance()->dialog()->hide();
        switches.clear();
        if (row.hidden)
            sql->appendHiddenGame(QStringLiteral("64"));
        server->command({{"cmd", "webapi.goods"}, {"app_id", 64}, {"gain_code", row.code},
                         {"msg", row.toast ? row.toast : "refused"}});
        const QString tipId = QStringLiteral("tip-%1").arg(++tip);
        ASSERT_TRUE(fetchVariant(
            28, {{"newgame_tips",
                  QJsonObject{{"status", 1}, {"msg", "A new road"}, {"date", tipId}}}}));
        advanceSeconds(3);
        {
            ModalAnswers answers({ModalAnswers::press("dialog_confirm")});
            widget->button()->click();
            ASSERT_EQ(answers.shownTexts, QStringList{QStringLiteral("A new road")});
        }
        ASSERT_TRUE(until([&] { return server->requestsTo(kGain).size() == tip; }));
        if (row.switched) {
            ASSERT_TRUE(until([&] { return switches.size() == 1; }));
            EXPECT_EQ(switches.first(), 64);
            EXPECT_FALSE(sql->isHiddenGame(QStringLiteral("64"))) << "a hidden 64 is restored";
        } else if (row.toast) {
            ASSERT_TRUE(until([] { return KivToast::instance()->dialog()->isVisible(); }));
            EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
                      QString::fromLatin1(row.toast));
        } else {
            roundTrip();
            EXPECT_TRUE(switches.isEmpty());
        }
        EXPECT_EQ(repository()->lastRemindTipsShow(28), tipId);
    }

    // A single-game channel package releases its channel instead of claiming.
    setting(QStringLiteral("setting/homeEnum"), 0);
    ASSERT_FALSE(repository()->isChannelReleased());
    QSignalSpy releases(games().get(), &MyGamesModel::sigReleaseChannel);
    ASSERT_TRUE(fetchVariant(
        28, {{"newgame_tips", QJsonObject{{"status", 1}, {"msg", "A new road"}, {"date", "tip-9"}}}}));
    advanceSeconds(3);
    {
        ModalAnswers answers({ModalAnswers::press("dialog_confirm")});
        widget->button()->click();
    }
    EXPECT_EQ(releases.count(), 1);
    EXPECT_TRUE(repository()->isChannelReleased());
}

namespace {

// The edition's pipeline manager on a thread of its own while it lives, as in the client; back on
// this thread afterwards.
class ManagerOnItsThread
{
public:
    explicit ManagerOnItsThread(int edition)
        : m_manager(LauncherMgr::instanceOf(edition))
    {
        thread.start();
        m_manager->moveToThread(&thread);
    }
    ~ManagerOnItsThread()
    {
        QThread *const home = QThread::currentThread();
        LauncherMgr *manager = m_manager;
        QMetaObject::invokeMethod(
            manager, [manager, home] { manager->moveToThread(home); },
            Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QThread thread;

private:
    LauncherMgr *m_manager;
};

} // namespace

TEST_F(T8StateMenuTest, TheSwitchToTheNewVersionEndsTheTitleAndOnlyThePlatformsOwnExtractor)
{
    install(0, false); // an old install: no cloud file system
    // Three runs of a program named like the platform's extractor: the platform's own (beside
    // the client), a same-named program elsewhere, and another user's run of the platform's.
    const QString own = QDir(QCoreApplication::applicationDirPath())
                            .filePath(platform::programFileName(QStringLiteral("sfx.exe")));
    const qint64 user = ::getuid();
    constexpr quint32 kOwn = AddedProcesses::kFirstPid;
    auto processes = std::make_shared<AddedProcesses>(QList<platform::ProcessEntry>{
        AddedProcesses::entry(kOwn, own, user),
        AddedProcesses::entry(
            kOwn + 1, sandbox.filePath(platform::programFileName(QStringLiteral("Tools/sfx.exe"))),
            user),
        AddedProcesses::entry(kOwn + 2, own, user + 1)});
    platform::ProcessLayer::setInstance(processes);
    // The pipeline's manager on a thread of its own, as in the client.
    ManagerOnItsThread managerThread(0);
    LauncherMgr *manager = LauncherMgr::instanceOf(0);
    QThread *stoppedOn = nullptr;
    QObject::connect(
        title(0).get(), &K204Model::sigGameProcessStopped, manager,
        [&stoppedOn] {
            if (!stoppedOn)
                stoppedOn = QThread::currentThread();
        },
        Qt::DirectConnection);

    auto widget = makeStateWidget(0);
    widget->viewModel()->onShowDownloadDialog();
    EXPECT_EQ(repository()->lastTimestamp(28), nowMs / 1000);
    T8DownloadTipsDialog *tip = nullptr;
    ASSERT_TRUE(until([&] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if ((tip = qobject_cast<T8DownloadTipsDialog *>(window)) && tip->isVisible())
                return true;
        return false;
    }));
    QList<int> uninstalling;
    QObject::connect(ModelProvider::getModel<GameStateModel>().get(),
                     &GameStateModel::sigUpdateStatus, widget.get(),
                     [&](int gameId, int) { uninstalling << gameId; });
    tip->accept(); // then the uninstall's own loop
    platform::ProcessLayer::setInstance(nullptr);
    EXPECT_TRUE(title(0)->isSwitchVersionPending());
    EXPECT_EQ(stoppedOn, &managerThread.thread) << "the title is ended on the manager's thread";
    EXPECT_EQ(processes->ended(), QSet<quint32>{kOwn});
    EXPECT_TRUE(uninstalling.contains(28)) << "then the old version is uninstalled";
}

TEST_F(T8StateMenuTest, ARepairOfAVersionOneInstallAsksForTheNewVersionRunsAndOffersTheUpdate)
{
    // A main edition's install of the 1.0 client: the game, the cloud file system, the patch
    // folder with its version, binaries and shaders, and the backup the repair copies back.
    const QString folder = install(0, true);
    const auto write = [&](const QString &relative, const QByteArray &bytes) {
        const QString path = QDir(folder).filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("Client/Binaries/Win64/tarnfell.exe", "game");
    write("Client/Content/cloudfilesys/cache.bin", "cloud");
    write("Client/Documents/Patch/cur_version.txt", "1.0");
    write("Client/Documents/Patch/Bin/patcher.bin", "old patcher");
    write("Client/Backup/Client/Binaries/Win64/tarnfell.exe", "game from the backup");
    write("Client/my-notes.txt", "the player's");
    ASSERT_TRUE(config(0)->isReleaseV1Client());

    auto widget = makeStateWidget(0);
    pipelineButton(0, 2);
    T8GameStateWidgetViewModel *viewModel = widget->viewModel();
    QSignalSpy results(title(0).get(), &K204Model::sigRepairResult);
    QSignalSpy updates(title(0).get(), &K204Model::sigGameUpdate);
    viewModel->onConfirmVerify();
    TextDialogBase *dialog = nullptr;
    const auto open = [&](const QString &text) {
        return until([&] { return (dialog = openDialogWithText(text)) != nullptr; });
    };
    ASSERT_TRUE(open(QStringLiteral("修复会清理本地文件，是否需要修复？")));
    dialog->accept();
    ASSERT_TRUE(open(kivTr("tarnfell-fix-tips"))) << "a 1.0 client switches to 2.0 first";
    EXPECT_EQ(results.count(), 0);
    dialog->accept();
    EXPECT_NE(openDialogWithText(QStringLiteral("修复中...")), nullptr)
        << "the repairing dialog shows while the repair runs";

    ASSERT_TRUE(until([&] { return results.count() == 1; }));
    EXPECT_EQ(results.first().first().toInt(), 0) << results.first().last().toString().toStdString();
    ASSERT_TRUE(open(QStringLiteral("游戏修复完成!是否开始更新？")));
    EXPECT_EQ(openDialogWithText(QStringLiteral("修复中...")), nullptr);
    EXPECT_FALSE(viewModel->isRepairing());
    const QDir install(folder);
    EXPECT_FALSE(install.exists("Client/Documents/Patch/Bin"));
    EXPECT_FALSE(install.exists("Client/Documents/Patch/cur_version.txt"));
    EXPECT_TRUE(install.exists("Client/Documents/Patch/Misc/setup"));
    EXPECT_TRUE(install.exists("Client/my-notes.txt"));
    QFile game(install.filePath("Client/Binaries/Win64/tarnfell.exe"));
    ASSERT_TRUE(game.open(QIODevice::ReadOnly));
    EXPECT_EQ(game.readAll(), "game from the backup");

    EXPECT_EQ(updates.count(), 0);
    dialog->accept();
    EXPECT_EQ(updates.count(), 1) << "the update starts after the repair";
}
