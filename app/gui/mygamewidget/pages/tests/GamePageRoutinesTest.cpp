// The view models' shared routines for one game: the ownership reply and its goods claims and
// purchase dialog, taking an owned game to its start, sign-in, the locate flow, and the
// registration-limit and reposition-button readings; over the real models and the local server.
#include "PagesTest.h"

#include "GamePageRoutines.h"

#include "BehaviorModel.h"
#include "GameRegularModel.h"
#include "GameRepositionModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include "FolderPicker.h"
#include "KivToast.h"
#include "LocateGameDialogs.h"
#include "ModalAnswers.h"
#include "PurchaseDialog.h"

#include "DevServer.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <optional>

namespace {

constexpr int kGame = 42;
constexpr int kLoginWaitingGame = kGame;

class RoutinesDelegate : public GamePageRoutines::Delegate
{
public:
    void showDownloadingTip(bool visible) override { tips << visible; }
    void setRegLimitOverlayVisible(bool visible) override { overlays << visible; }
    void setRepositionButtonVisible(bool visible) override { repositionButtons << visible; }

    QList<bool> tips;
    QList<bool> overlays;
    QList<bool> repositionButtons;
};

// The install model with a download of game 42 running; nothing else of it is changed.
class DownloadingGames : public GameRegularModel
{
public:
    bool isDownloading(int gameId) const override { return gameId == kGame; }
};

class GamePageRoutinesTest : public PagesTest
{
protected:
    using PagesTest::PagesTest;

    std::shared_ptr<GamePageRoutines> make(GamePageRoutines::Rules rules = {}, int gameId = kGame)
    {
        auto routines = std::make_shared<GamePageRoutines>(&delegate, rules);
        routines->setGameId(gameId);
        return routines;
    }

    // The last request of a reply chain was answered, and the replies before a request of the
    // test's own have been handled.
    void settle(const QByteArray &lastRoute)
    {
        ASSERT_TRUE(answered(lastRoute)) << lastRoute.constData();
        roundTrip();
    }
    static bool waitUntil(const std::function<bool()> &condition)
    {
        return QTest::qWaitFor(condition, kWaitMs);
    }

    static QList<int> started(const QSignalSpy &spy)
    {
        QList<int> ids;
        for (const QList<QVariant> &arguments : spy)
            ids << arguments.at(0).toInt();
        return ids;
    }

    // A single-game channel package for the game, not released yet.
    static void channelPackage(const QString &gameId)
    {
        setting("setting/homeEnum", 2);
        setting("setting/channel/gameid", gameId);
    }

    static QString toastText() { return KivToast::instance()->dialog()->textLabel()->text(); }

    // The usage events of the routines: the main window's first show records its page too.
    QStringList eventNames()
    {
        QStringList names;
        for (const QJsonObject &event : usageEvents()) {
            if (event.value("event").toString() != QLatin1String("clientUiView"))
                names << event.value("event").toString();
        }
        return names;
    }

    RoutinesDelegate delegate;
};

class DownloadingLoginTest : public GamePageRoutinesTest
{
protected:
    DownloadingLoginTest()
        : GamePageRoutinesTest({{GameRegularModel::kModelId, std::make_shared<DownloadingGames>()}})
    {}
};

TEST_F(GamePageRoutinesTest, OwnershipReplyLeadsToStartGoodsOrPurchase)
{
    enum Goods { NoGoods, FreeGoods, TrialGoods };
    struct Case
    {
        const char *name;
        QJsonObject ownership;
        Goods goods;
        int goodsCode;
        qint64 now;
        bool starts;
        bool toast;
        bool purchase;
    };
    const QJsonObject trial{{"free_trial", trialWindow(100, 200)}};
    const QJsonObject free{{"is_free", 1}};
    const Case cases[] = {
        {"owned", {{"is_owned", true}}, NoGoods, 0, 150, true, false, false},
        {"free-trial-held", {{"has_free_trial", 1}}, NoGoods, 0, 150, true, false, false},
        {"free-claimed", free, FreeGoods, 200, 150, true, false, false},
        {"free-already-owned", free, FreeGoods, 4002, 150, true, false, false},
        {"free-refused-5001", free, FreeGoods, 5001, 150, false, true, false},
        {"free-refused-5002", free, FreeGoods, 5002, 150, false, true, false},
        {"free-5003-ignored", free, FreeGoods, 5003, 150, false, false, false},
        {"trial-begins-now", trial, TrialGoods, 200, 100, true, false, false},
        {"trial-already-owned", trial, TrialGoods, 4002, 199, true, false, false},
        {"trial-refused-5003", trial, TrialGoods, 5003, 100, false, true, false},
        {"trial-refused-5004", trial, TrialGoods, 5004, 100, false, true, false},
        {"trial-5001-ignored", trial, TrialGoods, 5001, 100, false, false, false},
        {"trial-ended", trial, NoGoods, 0, 200, false, false, true},
        {"trial-not-begun", trial, NoGoods, 0, 99, false, false, true},
    };
    signIn();
    setting("setting/channel/gameid", QString::number(kGame));
    installGame(kGame);
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        server->clear();
        now = row.now;
        const QString message = QStringLiteral("refused %1 %2").arg(row.name).arg(row.goodsCode);
        scriptOwnership(row.ownership);
        if (row.goods == FreeGoods)
            scriptFreeGoods(row.goodsCode, message);
        if (row.goods == TrialGoods)
            scriptTrialGoods(row.goodsCode, message);
        auto routines = make();
        QSignalSpy start(games().get(), &MyGamesModel::sigStartTouristGame);
        routines->checkOwnerShip();
        settle(row.goods == FreeGoods    ? kFreeGoodsRoute
               : row.goods == TrialGoods ? kTrialGoodsRoute
                                         : kOwnershipRoute);
        waitUntil([&] {
            return (!row.starts || !start.isEmpty()) && (!row.toast || toastText() == message)
                   && (!row.purchase || routines->purchaseDialog());
        });
        EXPECT_EQ(started(start), row.starts ? QList<int>{kGame} : QList<int>{});
        EXPECT_EQ(requestCount(kFreeGoodsRoute), row.goods == FreeGoods ? 1 : 0);
        EXPECT_EQ(requestCount(kTrialGoodsRoute), row.goods == TrialGoods ? 1 : 0);
        EXPECT_EQ(toastText() == message, row.toast) << toastText().toStdString();
        ASSERT_EQ(routines->purchaseDialog() != nullptr, row.purchase);
        if (row.purchase) {
            EXPECT_TRUE(routines->purchaseDialog()->isVisible());
            delete routines->purchaseDialog();
        }
    }
}

TEST_F(GamePageRoutinesTest, OutsideTheTrialEachCheckOpensANewPurchaseDialog)
{
    signIn();
    now = 300;
    auto routines = make();
    QList<PurchaseDialog *> dialogs;
    for (int check = 0; check < 2; ++check) {
        scriptOwnership({{"free_trial", trialWindow(100, 200)}});
        routines->checkOwnerShip();
        ASSERT_TRUE(waitUntil([&] {
            return routines->purchaseDialog() && !dialogs.contains(routines->purchaseDialog());
        }));
        EXPECT_TRUE(routines->purchaseDialog()->isVisible());
        dialogs << routines->purchaseDialog();
    }
    EXPECT_NE(dialogs[0], dialogs[1]);
    qDeleteAll(dialogs);
}

TEST_F(GamePageRoutinesTest, OwnershipFailuresChangeNothing)
{
    signIn();
    setting("setting/channel/gameid", QString::number(kGame));
    installGame(kGame);
    const QJsonObject owned{{"is_owned", true}};
    struct Case
    {
        const char *name;
        std::function<void()> script;
    };
    const Case cases[] = {
        {"code-not-200", [&] { scriptReply("GET", kOwnershipRoute, 5000, owned, "no"); }},
        {"not-reached",
         [&] {
             DevServer::Reply reset;
             reset.reset = true;
             server->script("GET", kOwnershipRoute, reset);
         }},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        server->clear();
        row.script();
        auto routines = make();
        QSignalSpy start(games().get(), &MyGamesModel::sigStartTouristGame);
        routines->checkOwnerShip();
        ASSERT_TRUE(waitUntil([&] { return !server->requestsTo(kOwnershipRoute).isEmpty(); }));
        roundTrip();
        roundTrip();
        EXPECT_EQ(start.count(), 0);
        EXPECT_EQ(routines->purchaseDialog(), nullptr);
        EXPECT_EQ(requestCount(kFreeGoodsRoute) + requestCount(kTrialGoodsRoute), 0);
    }
}

TEST_F(GamePageRoutinesTest, TheWebLayerRulesStartTheChannelGameOfAnOwnedGame)
{
    signIn();
    channelPackage(QStringLiteral("69"));
    scriptOwnership({{"is_owned", true}});
    auto routines = make({true, false, false});
    QSignalSpy start(games().get(), &MyGamesModel::sigStartTouristGame);
    QSignalSpy release(games().get(), &MyGamesModel::sigReleaseChannel);
    routines->checkOwnerShip();
    ASSERT_TRUE(waitUntil([&] { return !start.isEmpty(); }));
    EXPECT_EQ(release.count(), 1);
    EXPECT_EQ(started(start), QList<int>{69}) << "not installed, and started all the same";
    EXPECT_TRUE(repository()->isChannelReleased());
}

TEST_F(GamePageRoutinesTest, StartTouristGameReadsTheChannelGameByItsLeadingDigits)
{
    const struct
    {
        const char *channel;
        int started;
    } cases[] = {{"69", 69}, {"69x", 69}, {"", 0}, {"abc", 0}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.channel);
        setting("setting/channel/gameid", QString::fromLatin1(row.channel));
        auto routines = make({true});
        QSignalSpy start(games().get(), &MyGamesModel::sigStartTouristGame);
        QSignalSpy release(games().get(), &MyGamesModel::sigReleaseChannel);
        routines->startTouristGame();
        EXPECT_EQ(started(start), QList<int>{row.started});
        EXPECT_EQ(release.count(), 0) << "a released client";
    }
}

TEST_F(GamePageRoutinesTest, OwnGameStartsTheInstalledChannelGameOrEdition)
{
    struct Case
    {
        const char *name;
        const char *channel;
        QList<int> installedGames;
        int volume;
        QList<int> starts;
    };
    const Case cases[] = {
        {"both-editions-volume-1", "1", {1, 81}, 1, {1}},
        {"both-editions-volume-81", "1", {1, 81}, 81, {81}},
        {"both-editions-volume-0", "1", {1, 81}, 0, {}},
        {"first-edition-only", "1", {1}, 0, {1}},
        {"second-edition-only", "1", {81}, 0, {81}},
        {"no-edition", "1", {}, 1, {}},
        {"channel-81-volume-81", "81", {81}, 81, {81}},
        {"channel-81-volume-0", "81", {81}, 0, {}},
        {"other-game-installed", "42", {42}, 0, {42}},
        {"other-game-not-installed", "42", {1, 81}, 1, {}},
        {"no-channel-game", "", {42}, 0, {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        for (int gameId : {1, 81, 42}) {
            repository()->setInstallPath(gameId, {});
            repository()->setVersionCode(gameId, {});
        }
        for (int gameId : row.installedGames)
            installGame(gameId);
        setting("setting/channel/gameid", QString::fromLatin1(row.channel));
        setting("game/V63CurrentVolume", row.volume);
        auto routines = make();
        QSignalSpy start(games().get(), &MyGamesModel::sigStartTouristGame);
        routines->ownGame();
        EXPECT_EQ(started(start), row.starts);
    }
}

TEST_F(GamePageRoutinesTest, OwnGameInAChannelPackageOnlyReleasesTheChannel)
{
    channelPackage(QString::number(kGame));
    installGame(kGame);
    auto routines = make();
    QSignalSpy start(games().get(), &MyGamesModel::sigStartTouristGame);
    QSignalSpy release(games().get(), &MyGamesModel::sigReleaseChannel);
    routines->ownGame();
    EXPECT_EQ(release.count(), 1);
    EXPECT_EQ(start.count(), 0);
    EXPECT_TRUE(repository()->isChannelReleased());
}

TEST_F(GamePageRoutinesTest, SignInOfTheWaitingGameFetchesTheChannelDetailAndChecksOwnership)
{
    struct Case
    {
        const char *name;
        const char *channel;
        GamePageRoutines::Rules rules;
        QList<int> details;
    };
    const Case cases[] = {
        {"channel-game", "42", {}, {42}},
        {"channel-game-leading-digits", "42abc", {}, {42}},
        {"empty-channel", "", {}, {}},
        {"no-number", "abc", {}, {}},
        {"web-layer-rules", "42", {true, false, false}, {}},
    };
    signIn();
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        server->clear();
        settings::SettingsStore().remove(QStringLiteral("setting/channel/tips"));
        setting("setting/channel/gameid", QString::fromLatin1(row.channel));
        games()->setPendingLoginGame(false, kLoginWaitingGame);
        scriptOwnership({});
        delegate.tips.clear();
        auto routines = make(row.rules);
        QSignalSpy details(games().get(), &MyGamesModel::sigFetchGameDetail);
        emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
        EXPECT_EQ(delegate.tips, QList<bool>{false});
        EXPECT_TRUE(repository()->hasChannelTips());
        EXPECT_TRUE(games()->isNotPendingLoginGame(kLoginWaitingGame)) << "no longer waiting";
        EXPECT_EQ(started(details), row.details);
        ASSERT_TRUE(answered(kOwnershipRoute)) << "the ownership check";
    }
}

TEST_F(GamePageRoutinesTest, SignInStopsForAnotherWaitingGameOrALimitedMainButton)
{
    signIn();
    setting("setting/channel/gameid", QString::number(kGame));
    struct Case
    {
        const char *name;
        int waiting;
        bool limited;
        GamePageRoutines::Rules rules;
        bool checks;
    };
    const Case cases[] = {
        {"another-game-waits", 7, false, {}, false},
        {"nobody-waits", 0, false, {}, false},
        {"main-button-limited", kGame, true, {}, false},
        {"limited-under-web-layer-rules", kGame, true, {true, false, false}, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        server->clear();
        ASSERT_TRUE(fetchVariant(kGame, {{"main_button_limit", QJsonObject{{"is_limited", row.limited}}}}));
        server->clear();
        games()->setPendingLoginGame(false, row.waiting);
        scriptOwnership({});
        auto routines = make(row.rules);
        QSignalSpy details(games().get(), &MyGamesModel::sigFetchGameDetail);
        emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
        if (row.checks)
            settle(kOwnershipRoute);
        else
            roundTrip();
        EXPECT_EQ(requestCount(kOwnershipRoute), row.checks ? 1 : 0);
        EXPECT_EQ(details.count(), 0);
        EXPECT_EQ(!games()->isNotPendingLoginGame(row.waiting), !row.checks || row.waiting == 0)
            << "the waiting game is cleared only when it goes on";
    }
}

TEST_F(GamePageRoutinesTest, SignInOfAChannelPackageGameNotInstalledStopsWaiting)
{
    signIn();
    channelPackage(QString::number(kGame));
    games()->setPendingLoginGame(false, kGame);
    auto routines = make();
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
    roundTrip();
    EXPECT_TRUE(games()->isNotPendingLoginGame(kGame));
    EXPECT_EQ(requestCount(kOwnershipRoute), 0);
    EXPECT_EQ(delegate.tips, QList<bool>{false});

    installGame(kGame);
    games()->setPendingLoginGame(false, kGame);
    scriptOwnership({});
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
    EXPECT_TRUE(answered(kOwnershipRoute)) << "installed, not downloading: it goes on";
}

TEST_F(DownloadingLoginTest, SignInOfAChannelPackageGameDownloadingStopsWaiting)
{
    signIn();
    channelPackage(QString::number(kGame));
    installGame(kGame);
    games()->setPendingLoginGame(false, kGame);
    auto routines = make();
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
    roundTrip();
    EXPECT_TRUE(games()->isNotPendingLoginGame(kGame));
    EXPECT_EQ(requestCount(kOwnershipRoute), 0);
}

TEST_F(GamePageRoutinesTest, LibraryOwnershipRequestMakesEveryLiveRoutineCheckItsOwnGame)
{
    signIn();
    scriptOwnership({}, 4201);
    scriptOwnership({}, 4202);
    auto first = make({}, kGame);
    auto second = make({}, 69);
    {
        auto gone = make({}, 7);
    }
    emit games()->sigCheckOwnerShip();
    ASSERT_TRUE(waitUntil([&] { return requestCount(kOwnershipRoute) >= 2; }));
    roundTrip();
    QStringList asked;
    for (const DevServer::Request &request : server->requestsTo(kOwnershipRoute))
        asked << QString::fromLatin1(request.query);
    asked.sort();
    EXPECT_EQ(asked.size(), 2) << asked.join(' ').toStdString();
    EXPECT_TRUE(asked.join(' ').contains("app_id=42")) << asked.join(' ').toStdString();
    EXPECT_TRUE(asked.join(' ').contains("app_id=69")) << asked.join(' ').toStdString();
}

TEST_F(GamePageRoutinesTest, RegLimitOverlayFollowsTheWindowAndTheEntrysLimit)
{
    signIn();
    constexpr int kBegin = 1000;
    constexpr int kEnd = 2000;
    struct Case
    {
        const char *name;
        bool limitedWindow;
        qint64 now;
        QJsonObject regLimit;
        bool visible;
    };
    const QJsonObject open{{"is_limited", false}, {"reg_open_time", -1}, {"reg_close_time", -1}};
    const Case cases[] = {
        {"window-begin", true, kBegin, open, true},
        {"window-end", true, kEnd, open, true},
        {"after-window", true, kEnd + 1, open, false},
        {"before-window", true, kBegin - 1, open, false},
        {"window-not-set", false, kBegin, open, false},
        {"entry-limited", false, kBegin, {{"is_limited", true}, {"reg_open_time", -1}, {"reg_close_time", -1}}, true},
        {"entry-open-time", false, kBegin, {{"is_limited", false}, {"reg_open_time", 5}, {"reg_close_time", -1}}, true},
        {"entry-close-time", true, kEnd + 1, {{"is_limited", false}, {"reg_open_time", -1}, {"reg_close_time", 0}}, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const QJsonObject extend{{"j447_reg_limited", row.limitedWindow},
                                 {"j447_reg_limited_begin_time", kBegin},
                                 {"j447_reg_limited_end_time", kEnd}};
        ASSERT_TRUE(fetchVariant(kGame, {{"extend_data", extend}, {"reg_limit", row.regLimit}}));
        now = row.now;
        delegate.overlays.clear();
        auto routines = make();
        routines->refreshRegLimitOverlay();
        EXPECT_EQ(delegate.overlays, QList<bool>{row.visible});
    }
}

TEST_F(GamePageRoutinesTest, RepositionButtonIsOfferedOnlyWithoutAnInstallOrHalfDownload)
{
    signIn();
    struct Case
    {
        const char *name;
        bool detect;
        bool installedGame;
        bool halfDownload;
        const char *progress;
        bool shown;
    };
    const Case cases[] = {
        {"offered", true, false, false, "", true},
        {"not-asked-for", false, false, false, "", false},
        {"installed", true, true, false, "", false},
        {"half-download-with-progress", true, false, true, "37%", false},
        {"half-download-without-progress", true, false, true, "", true},
        {"progress-without-half-download", true, false, false, "37%", true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(fetchVariant(kGame, {{"extend_data", QJsonObject{{"show_installed_game_detect", row.detect}}}}));
        if (row.installedGame)
            installGame(kGame);
        else
            repository()->setInstallPath(kGame, {});
        repository()->removeHalfDownloadFlags(kGame);
        if (row.halfDownload)
            repository()->setHalfDownloadFlag(kGame, 1);
        repository()->setLastDownloadProgressDesc(kGame, QString::fromLatin1(row.progress));
        EXPECT_EQ(GamePageRoutines::shouldShowRepositionButton(kGame), row.shown);
    }
}

TEST_F(GamePageRoutinesTest, AdoptedInstallOfThisGameHidesTheRepositionButton)
{
    auto routines = make();
    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    emit reposition->sigRepositionFinish(kGame, 0);
    emit reposition->sigRepositionFinish(7, 1);
    EXPECT_TRUE(delegate.repositionButtons.isEmpty());
    emit reposition->sigRepositionFinish(kGame, 2);
    EXPECT_EQ(delegate.repositionButtons, QList<bool>{false});
}

class LocateFlowTest : public GamePageRoutinesTest
{
protected:
    void SetUp() override
    {
        GamePageRoutinesTest::SetUp();
        enableUsageEvents();
        setFolderPicker([this](QWidget *, const QString &) {
            ++picks;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        setFolderPicker({});
        GamePageRoutinesTest::TearDown();
    }

    // A folder holding an earlier install of the game.
    QString folderWithInstall()
    {
        const QString folder = QDir(sandbox.path()).filePath("Games/Found");
        const QString state = folder + "/" + GameRepositionModel::stateFilePattern(kGame);
        QDir().mkpath(QFileInfo(state).path());
        QFile file(state);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
        return folder;
    }
    QString emptyFolder()
    {
        const QString folder = QDir(sandbox.path()).filePath("Games/Empty");
        QDir().mkpath(folder);
        return folder;
    }
    bool eventsAre(const QStringList &names)
    {
        return QTest::qWaitFor([&] { return eventNames() == names; }, kWaitMs);
    }

    // The finding dialog goes by itself once the search ends.
    const ModalAnswers::Answer leaveFinding = [](QDialog *dialog) {
        EXPECT_NE(qobject_cast<FindingGameDialog *>(dialog), nullptr);
    };
    QStringList answers;
    int picks = 0;
};

TEST_F(LocateFlowTest, CancelledPickerOnlyLogs)
{
    auto routines = make();
    QSignalSpy search(ModelProvider::getModel<GameRepositionModel>().get(),
                      &GameRepositionModel::sigFileNameStart);
    routines->onRepositeGame();
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(eventsAre({"locate_click"})) << eventNames().join(' ').toStdString();
    EXPECT_EQ(search.count(), 0);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<FindingGameDialog *>(widget), nullptr);
}

TEST_F(LocateFlowTest, FoundInstallIsAdoptedOnceThePlayerAccepts)
{
    answers << folderWithInstall();
    auto routines = make();
    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    QSignalSpy adoption(reposition.get(), &GameRepositionModel::sigRepositionStart);
    ModalAnswers accept({leaveFinding, ModalAnswers::press("link_games")});
    routines->onRepositeGame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !adoption.isEmpty(); }, kWaitMs));
    EXPECT_EQ(adoption[0][0].toInt(), kGame);
    EXPECT_TRUE(eventsAre({"locate_click", "locate_success"})) << eventNames().join(' ').toStdString();
}

TEST_F(LocateFlowTest, NothingFoundOffersTheSearchAgain)
{
    answers << emptyFolder();
    auto routines = make();
    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    QSignalSpy adoption(reposition.get(), &GameRepositionModel::sigRepositionStart);
    ModalAnswers again({leaveFinding, ModalAnswers::press("select_directory")});
    routines->onRepositeGame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return picks == 2; }, kWaitMs));
    EXPECT_TRUE(eventsAre({"locate_click", "locate_fail", "locate_again", "locate_click"}))
        << eventNames().join(' ').toStdString();
    EXPECT_EQ(adoption.count(), 0);
}

// The player closes the finding dialog as it opens: the search is cancelled, and its result,
// which a short search reports all the same, opens no dialog.
TEST_F(LocateFlowTest, ClosingTheFindingDialogDropsTheSearchsResult)
{
    answers << emptyFolder();
    auto routines = make();
    const auto findingDialogs = [] {
        QSet<FindingGameDialog *> shown;
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *dialog = qobject_cast<FindingGameDialog *>(widget);
            if (dialog && dialog->isVisible())
                shown << dialog;
        }
        return shown;
    };
    const QSet<FindingGameDialog *> before = findingDialogs();
    routines->onRepositeGame();
    // Closed before the event loop runs again: whatever the search reports comes after.
    const QSet<FindingGameDialog *> opened = findingDialogs() - before;
    ASSERT_EQ(opened.size(), 1);
    FindingGameDialog *finding = *opened.begin();
    finding->reject();
    ModalAnswers unexpected({[](QDialog *dialog) {
        ADD_FAILURE() << "a dialog after the cancel: " << dialog->metaObject()->className();
        dialog->reject();
    }});
    // The search has ended on the pool and what it reported has arrived.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(unexpected.left(), 1u);
    ModelProvider::getModel<BehaviorModel>()->reportEvent("marker");
    EXPECT_TRUE(eventsAre({"locate_click", "marker"})) << eventNames().join(' ').toStdString();
    EXPECT_EQ(picks, 1);
}

} // namespace
