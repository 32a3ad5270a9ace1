// The K6 page's game actions: the start road with its questions, the progress relays, the update
// checks, the menu and its tools, the download road and its notices.
#include "GameUtil.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "DialogBase.h"
#include "DialogTest.h"
#include "FakeDiskLayer.h"
#include "FakeSystemInfoLayer.h"
#include "FloatConfirmTips.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "K6TestSupport.h"
#include "KivFloatWidget.h"
#include "KivQrCodeAccountNotices.h"
#include "KivQrCodeDialog.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "KivUpgradeError.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModalAnswers.h"
#include "MyGamesModel.h"
#include "QrCodeSignIn.h"
#include "RegTool.h"
#include "Registry.h"
#include "RepositoryModel.h"
#include "RootPathLauncher.h"
#include "ShellLayer.h"
#include "StateClock.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "menu/KivMenu.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidgetAction>

#include <deque>
#include <functional>

#include <csignal>
#include <sys/types.h>

namespace {

// Game 37's catalogue entry with its two editions and the given further fields.
QString twoEditions(const QString &fields = {})
{
    // The caller gives the further fields without a trailing comma; it is added here, and an empty
    // argument adds neither fields nor comma. For example "is_free_trial": 1 lands between app_id
    // and multi_pkg_support. Package "low" is the edition described as fast, "std" the standard
    // one.
    return QStringLiteral(
               R"({"app_id": 37, %1 "multi_pkg_support": true, "multi_pkg_info": [)"
               R"({"pkg_desc": "fast", "pkg_index": "low", "pkg_size": 5368709120},)"
               R"({"pkg_desc": "standard", "pkg_index": "std", "pkg_size": 1610612736}]})")
        .arg(fields.isEmpty() ? QString() : fields + QLatin1Char(','));
}
const QString kTwoEditions = twoEditions();

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened yields a marker text, so a comparison can tell it from an empty
    // file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Drives the game actions of title 37 through model signals and reads the outcome from signal
// spies, log lines, files and dialogs. Clock, processor, disk and host look-up are replaced, so no
// test depends on the machine or waits out a guard. The two model doubles go to the DialogTest
// base, which is constructed before the members below fetch their models.
class GameUtilTest : protected FreshHome, public DialogTest
{
protected:
    GameUtilTest()
        : DialogTest({{T559Model::kModelId, std::make_shared<LevelTitle>()},
                      {GameRegularModel::kModelId, std::make_shared<DownloadingGames>()}})
    {
        // Two clocks, because the guards use different ones: repeated starts and download actions
        // are measured with nowMs, repeated download requests with steadyMs.
        fsm::StateClock::setSource([this] { return nowMs; });
        fsm::StateClock::setSteadySource([this] { return steadyMs; });
        // Describes a processor with AVX, which is bit 28 of the third register for leaf 1. The
        // test without AVX clears this bit; the other start tests rely on it, or the AVX question
        // would interrupt them.
        system->setCpuid(1, 0, {0, 0, 1u << 28, 0});
        system->setExtendedStateMask(0x7);
        platform::SystemInfoLayer::setInstance(system);
        platform::DiskLayer::setInstance(disk);
        // Replaces the network look-up with one that records the host and answers within the call.
        // The size of lookedUp therefore tells how often the download road got as far as the
        // look-up. The original function is already kept in savedLookup, whose initialiser runs
        // before this body.
        KivUpgradeError::environment().lookupHost = [this](const QString &host, auto done) {
            lookedUp << host;
            QHostInfo info;
            if (!hostResolves) {
                info.setError(QHostInfo::HostNotFound);
            }
            done(info);
        };
        // Created last, when each replacement is in place.
        util = std::make_shared<GameUtil>(37);
        util->initConnections();
    }
    ~GameUtilTest() override
    {
        // The game actions are destroyed before the layers they use are taken away. The clock
        // sources and the look-up capture this fixture, so none of them may stay installed after
        // it.
        util.reset();
        fsm::StateClock::setSource({});
        fsm::StateClock::setSteadySource({});
        platform::SystemInfoLayer::setInstance(nullptr);
        platform::DiskLayer::setInstance(nullptr);
        KivUpgradeError::environment().lookupHost = savedLookup;
    }

    LevelTitle &title()
    {
        // The static cast holds because the constructor registered a LevelTitle under this id; the
        // accessor below relies on DownloadingGames in the same way.
        return *std::static_pointer_cast<LevelTitle>(m_doubles.at(T559Model::kModelId));
    }
    DownloadingGames &regular()
    {
        return *std::static_pointer_cast<DownloadingGames>(
            m_doubles.at(GameRegularModel::kModelId));
    }
    // Game 37's package `package`, installed in a folder of its own with its start program.
    QString installK6(const QString &package = QStringLiteral("std"), const QString &fields = {})
    {
        repository->setGameInfo(37, twoEditions(fields));
        repository->setPkgIndex(37, package);
        const QString folder = root.path() + QStringLiteral("/K6/") + package;
        QDir().mkpath(folder);
        repository->setInstallPath(37, folder);
        repository->setVersionCode(37, QStringLiteral("1.0"));
        repository->setStartupPath(37, QStringLiteral("K6.bin"));
        // The start program has to exist on disk: without it a start ends in the reset of the
        // install record, before the later checks.
        writeFile(folder + QStringLiteral("/K6.bin"), "#!/bin/sh\n");
        return folder;
    }
    void startRequest() { emit games->sigStartGameReq(37); }
    // The launcher stand-in as "ZorvaGamesLauncher" beside the registered installation.
    QString placeLauncher()
    {
        // Copies the test program under the launcher's file name and points the registered install
        // location at its folder. The file must not exist yet, as QFile::copy does not overwrite.
        const QString install = root.path() + "/platform/";
        QDir().mkpath(install);
        const QString launcher = install + "ZorvaGamesLauncher";
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), launcher));
        platform::RegistryKey(platform::RegistryHive::LocalMachine, RegTool::kUninstallKey)
            .setString(QStringLiteral("InstallLocation"), install);
        return launcher;
    }
    static bool noPermissionNoticeOpen()
    {
        // The notice is recognised by its text, and only while visible, since a closed dialog can
        // remain a child of the main window.
        const QString text
            = kivTr("quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you");
        for (auto *dialog : getMainWindow()->findChildren<TextDialogBase *>()) {
            if (dialog->isVisible() && dialog->text() == text)
                return true;
        }
        return false;
    }
    static QString entryText(QAction *action)
    {
        // Works only for entries that are widget actions with a KivMenuItem as their default
        // widget; another kind of action would make the cast null.
        return qobject_cast<KivMenuItem *>(static_cast<QWidgetAction *>(action)->defaultWidget())
            ->textLabel()
            ->text();
    }
    // The menu's entry with `text`, shown or left out of this opening.
    QAction *menuEntry(const QString &text) const
    {
        // Searches the menu's child objects and not its list of actions, which is why an entry
        // left out of the current opening is found as well. Returns null if no entry has the text.
        for (QWidgetAction *action : util->menu()->findChildren<QWidgetAction *>()) {
            if (entryText(action) == text)
                return action;
        }
        return nullptr;
    }

    // Tests advance these by hand: 999 stays within a guard of one second and one more leaves it.
    qint64 nowMs = 1700000000000;
    qint64 steadyMs = 500000;
    // Set to false to make the replaced look-up report that the host was not found.
    bool hostResolves = true;
    QStringList lookedUp;
    std::shared_ptr<platform::FakeSystemInfoLayer> system
        = std::make_shared<platform::FakeSystemInfoLayer>();
    // One fixed drive at the root. The test of the disk question swaps in a drive whose third
    // value is false.
    std::shared_ptr<platform::FakeDiskLayer> disk = std::make_shared<platform::FakeDiskLayer>(
        QList<platform::FakeDrive>{{QStringLiteral("/"), platform::kDriveFixed, true, 1LL << 40}},
        QStringLiteral("/"));
    // Read when the member is initialised, before the constructor body installs its own function,
    // so the destructor can put the original back.
    decltype(KivUpgradeError::Environment::lookupHost) savedLookup
        = KivUpgradeError::environment().lookupHost;
    std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    std::shared_ptr<RepositoryModel> repository = ModelProvider::getModel<RepositoryModel>();
    std::shared_ptr<GameStateModel> state = ModelProvider::getModel<GameStateModel>();
    std::shared_ptr<UserSessionModel> session = ModelProvider::getModel<UserSessionModel>();
    std::shared_ptr<GameUtil> util;
};

// Characters before the first digit are skipped and reading stops at the first character after the
// run: "v2 of 9" gives 2 and "45.6%" gives 45. A text without digits gives 0, the same as a real
// zero.
TEST_F(GameUtilTest, LeadingNumberReadsTheFirstRunOfDigits)
{
    const struct
    {
        const char *text;
        int number;
    } rows[] = {{"45.6%", 45}, {"12/340", 12}, {"", 0}, {"abc", 0}, {"v2 of 9", 2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(GameUtil::leadingNumber(row.text), row.number);
    }
}

// The relayed signal holds the id, the stage, the leading number and a text. "12/340" with 2 as
// fourth argument arrives as stage 2 and number 12, with its text unchanged. Install progress of
// "45.6%" arrives as stage 0 and number 45, with a translated text supplied by the game actions.
TEST_F(GameUtilTest, ProgressReachesThePageWithTheButtonStateAsStage)
{
    QSignalSpy progress(games.get(), &MyGamesModel::sigGameDownloadProgress);
    emit state->sigDownloadProgressVersion2(37, "12/340", "a|b", 2, "3");
    emit state->sigDownloadProgressVersion2(28, "50%", "x", 2, "3");
    emit state->sigInstallProgress(37, "45.6%");
    ASSERT_EQ(progress.count(), 2) << "another game's progress is not relayed";
    EXPECT_EQ(progress.at(0), (QVariantList{37, 2, 12, "a|b"}));
    EXPECT_EQ(progress.at(1).mid(0, 3), (QVariantList{37, 0, 45}));
    EXPECT_EQ(progress.at(1).at(3).toString(), kivTr("download_patch_service"));
}

// Requests come at 0, 999 and 1000 ms. The second is dropped and the third passes, although it
// follows the dropped one by a single millisecond: the second is counted from the last request
// that passed, and a dropped one does not extend it.
TEST_F(GameUtilTest, ARepeatedStartWithinASecondIsDropped)
{
    // Without a start program every request that passes ends in the record's reset.
    LogCapture log;
    startRequest();
    nowMs += 999;
    startRequest();
    EXPECT_EQ(log.count("startAction duplicate click"), 1);
    nowMs += 1;
    startRequest();
    EXPECT_EQ(log.count("[v63]reinstall: about to reinstall."), 2);
}

// The title is also marked as outside its region, so a start that went on would show the region
// toast. Neither the toast nor a sign-in request may appear, which proves that the start ends at
// the reset.
TEST_F(GameUtilTest, AMissingStartProgramResetsTheRecordAndNothingElse)
{
    const QString folder = installK6("std", R"("is_in_unavailable_region": true)");
    QFile::remove(folder + "/K6.bin");
    QSignalSpy signIns(session.get(), &UserSessionModel::sigRequestUserLoginEx);
    // With no answers scripted, the test expects the reset to ask nothing.
    ModalAnswers answers({});
    startRequest();
    EXPECT_TRUE(repository->gameVersionCode(37).isEmpty()) << "the record is gone";
    EXPECT_EQ(signIns.count(), 0);
    EXPECT_FALSE(KivToast::instance()->dialog()->isVisible()) << "no region check follows";
}

// The program is installed, so the start gets past the missing-program step and stops at the
// region check. No sign-in request may be emitted either.
TEST_F(GameUtilTest, OutsideTheRegionsAToastEndsTheStart)
{
    installK6("std", R"("is_in_unavailable_region": true)");
    QSignalSpy signIns(session.get(), &UserSessionModel::sigRequestUserLoginEx);
    showMainWindow();
    startRequest();
    EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
              kivTr("game-is-not-available-in-current-region-tip"));
    EXPECT_EQ(signIns.count(), 0);
}

// Follows the order of the steps. Signed out, the start stops at the sign-in request and the trial
// is not looked at. With the account SDK's sign-in posted, the same start reaches the trial check,
// whose end time of 1 lies far in the past, so the tip for an ended trial appears.
TEST_F(GameUtilTest, ASignedOutPlayerIsAskedToSignInUnlessTheAccountSdkSignedIn)
{
    installK6("std", R"("is_free_trial": 1, "free_trial": {"end_time": 1})");
    QSignalSpy signIns(session.get(), &UserSessionModel::sigRequestUserLoginEx);
    QSignalSpy trials(games.get(), &MyGamesModel::sigTrialInfo);
    session->vskLoginPosted = false;
    startRequest();
    ASSERT_EQ(signIns.count(), 1);
    EXPECT_EQ(signIns.front(), (QVariantList{false}));
    EXPECT_EQ(trials.count(), 0);

    session->vskLoginPosted = true;
    // Moves past the guard against repeated starts; otherwise the second request would be dropped.
    nowMs += 1000;
    showMainWindow();
    QSignalSpy details(games.get(), &MyGamesModel::sigJumpToGameDetailPage);
    startRequest();
    EXPECT_EQ(signIns.count(), 1) << "the account SDK's sign-in passes the step";
    ASSERT_EQ(trials.count(), 1) << "the trial check comes next";
    EXPECT_EQ(trials.front(), (QVariantList{37, true}));
    auto *tip = getMainWindow()->findChild<TrialEndTip *>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    // Accepting the tip leads to the game's detail page, asked for by signal.
    emit tip->accepted();
    ASSERT_EQ(details.count(), 1);
    EXPECT_EQ(details.front(), (QVariantList{37}));
}

// The question appears only if the list of playing devices is not empty and lacks this device.
// Entering acknowledges the login, while declining or closing the dialog logs a line and
// acknowledges nothing. An empty list passes without a question, and so does a list that names
// this device beside another.
TEST_F(GameUtilTest, TheCrossDeviceWarningGuardsTheAcknowledgement)
{
    const std::string here = AppEnvironment::instance().deviceId();
    const struct
    {
        const char *name;
        std::vector<std::string> devices;
        std::deque<ModalAnswers::Answer> answers;
        bool acknowledged;
    } rows[] = {
        {"played elsewhere, entered", {"elsewhere"}, {ModalAnswers::press("enter_game")}, true},
        {"played elsewhere, declined", {"elsewhere"}, {ModalAnswers::press("change_password")},
         false},
        {"played elsewhere, closed", {"elsewhere"}, {ModalAnswers::closeButton()}, false},
        {"played here", {"elsewhere", here}, {}, true},
        {"no device ids", {}, {}, true},
    };
    QSignalSpy acks(&title(), &T559Model::sigCheckCrossDeviceLoingAck);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        PlayingApp app;
        app.app_id = 37;
        app.device_ids = row.devices;
        games->setOwnPlayingApps({app});
        // The spy outlives the rows, so its count is cleared for each one.
        acks.clear();
        LogCapture log;
        // Declining opens the password-retrieval page: recorded, never shown.
        LinkRecorder pages;
        ModalAnswers answers(row.answers);
        emit games->sigCheckCrossDeviceLoginAck(37);
        // No answer may be left over: this proves that each scripted question was really asked,
        // and not just that the result fits.
        EXPECT_EQ(answers.left(), 0u);
        EXPECT_EQ(acks.count(), row.acknowledged ? 1 : 0);
        EXPECT_EQ(log.count("we do not accept cross device login"), row.acknowledged ? 0 : 1);
    }
}

// The title's QR-code sign-in (the shared flow, owned here for 37): the library's polling answers
// reach the dialog the account SDK's request opened, under this owner's log name.
TEST_F(GameUtilTest, QrCodeAnswersOfTheTitleReachItsDialogOnce)
{
    const auto varsk = ModelProvider::getModel<VarskModel>();
    LogCapture log;
    // A request for another game must not open a dialog; the one for 37 then does.
    emit varsk->sigLoginUseQrCode(28);
    EXPECT_EQ(util->qrCodeSignIn()->dialog(), nullptr) << "another game's request";
    emit varsk->sigLoginUseQrCode(37);
    QPointer<KivQrCodeDialog> dialog = util->qrCodeSignIn()->dialog();
    ASSERT_NE(dialog, nullptr);
    // The steps are counted by their log lines, since showing the same page twice would not be
    // visible on the dialog itself.
    const auto failurePages = [&] {
        return log.count("GameUtil[onQrCodeQuery] qrcode failed,show failed page,resCode:1345");
    };
    const auto tickets = [&] {
        return log.count("GameUtil[onQrCodeQuery] getTickFromServer,m_gameId:37");
    };

    emit games->sigQrCodeQuery(1345, "g", "u", 0, "", 28);
    EXPECT_EQ(failurePages(), 0) << "another game's answer";
    emit games->sigQrCodeQuery(1345, "g", "u", 0, "", 37);
    // The polling can deliver the same failure again; the second answer must not show the page
    // anew.
    emit games->sigQrCodeQuery(1345, "g", "u", 0, "", 37);
    EXPECT_EQ(failurePages(), 1);
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::FailurePage);
    // Attaching the dialog again clears the once-only state, so the next failure counts as new.
    // That answer also carries status 2, yet the failure code takes precedence and no ticket is
    // fetched.
    emit dialog->onReAttached();
    emit games->sigQrCodeQuery(1345, "g", "u", 2, "c", 37);
    EXPECT_EQ(failurePages(), 2) << "again after the dialog was attached again";
    EXPECT_EQ(tickets(), 0) << "an expired code with status 2 shows only the failure page";

    emit games->sigQrCodeQuery(0, "g", "u", 2, "c", 28);
    // Status 2 with code 0 is a confirmation. It arrives twice, but a ticket is asked for once;
    // the answer for game 28 just before counts for nothing.
    emit games->sigQrCodeQuery(0, "g", "u", 2, "c", 37);
    emit games->sigQrCodeQuery(0, "g", "u", 2, "c", 37);
    EXPECT_EQ(tickets(), 1) << "two confirmations, one ticket";
    EXPECT_EQ(dialog->currentPage(), KivQrCodeDialog::SuccessPage);
    dialog->reject();
}

// The expired other account's notice: "scan" opens the title's QR-code dialog, "close" hands the
// saved ticket to the account SDK.
TEST_F(GameUtilTest, TheExpiredAccountNoticeScansOrHandsOverTheSavedTicket)
{
    showMainWindow();
    // Neither signal may open a notice: the first says the account has not expired, the second
    // names another game.
    emit games->sigThirdPartyAccountExpired(37, false);
    emit games->sigThirdPartyAccountExpired(28, true);
    EXPECT_EQ(util->qrCodeSignIn()->expiredNotice(), nullptr) << "not expired, another game";
    emit games->sigThirdPartyAccountExpired(37, true);
    KivQrCodeAccountExpiredDialog *notice = util->qrCodeSignIn()->expiredNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    QSignalSpy tickets(ModelProvider::getModel<VarskModel>().get(), &VarskModel::sigTickFromVarsk);
    // Both actions are sent to the same notice in turn. Scanning opens the QR-code dialog and
    // hands over no ticket; closing hands over exactly one, with the game id as its second
    // argument.
    emit notice->sigGotoScan();
    ASSERT_NE(util->qrCodeSignIn()->dialog(), nullptr) << "scan: the QR-code dialog";
    EXPECT_EQ(tickets.count(), 0);
    emit notice->sigGotoClose();
    ASSERT_EQ(tickets.count(), 1);
    EXPECT_EQ(tickets.front().at(1).toInt(), 37);
    util->qrCodeSignIn()->dialog()->reject();
}

// Three starts in a row: the first is declined and emits nothing, the second goes on and emits
// sigGameStart, the third goes on as well but does not emit it again, because that signal belongs
// to the channel's first start only. The clock moves a second between them to pass the guard
// against repeated starts.
TEST_F(GameUtilTest, WithoutAvxThePlayerIsAskedWhetherToGoOn)
{
    installK6();
    showMainWindow();
    // Clears the AVX bit that the fixture's constructor set.
    system->setCpuid(1, 0, {0, 0, 0, 0});
    QSignalSpy starts(games.get(), &MyGamesModel::sigGameStart);
    {
        // The block limits the scripted answers to one start, so an answer not used here cannot be
        // taken by the next.
        ModalAnswers answers({ModalAnswers::press("k6_no_go_on")});
        startRequest();
        EXPECT_EQ(answers.left(), 0u);
        EXPECT_EQ(answers.shownTexts, QStringList{kivTr("k6_avx_tips")});
    }
    EXPECT_EQ(starts.count(), 0) << "no stops the start";
    nowMs += 1000;
    {
        ModalAnswers answers({ModalAnswers::press("go-on")});
        startRequest();
        EXPECT_EQ(answers.left(), 0u);
    }
    EXPECT_EQ(starts.count(), 1) << "go on reaches the channel's first start";
    nowMs += 1000;
    {
        ModalAnswers answers({ModalAnswers::press("go-on")});
        startRequest();
    }
    EXPECT_EQ(starts.count(), 1) << "the channel's start key is written once";
}

// The question needs both a crash marker and DirectX 12 as the current choice. Declining lets the
// start go on and keeps the marker, so the next start asks again. Accepting removes the marker,
// stores DirectX 11 and announces the switch.
TEST_F(GameUtilTest, RepeatedDirectX12CrashesOfferDirectX11)
{
    const QString folder = installK6();
    showMainWindow();
    const QString marker = folder + "/LocalData/dx12_crash_info.tag";
    repository->setUseDx11(37, false);
    QSignalSpy switches(games.get(), &MyGamesModel::sigSwitchDXStatus);
    QSignalSpy starts(games.get(), &MyGamesModel::sigGameStart);
    writeFile(marker, "5\n");
    {
        ModalAnswers answers({ModalAnswers::press("k6_no_change")});
        startRequest();
        EXPECT_EQ(answers.shownTexts, QStringList{kivTr("k6_start_dx11")});
    }
    EXPECT_EQ(starts.count(), 1) << "no goes on";
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_EQ(switches.count(), 0);
    nowMs += 1000;
    {
        ModalAnswers answers({ModalAnswers::press("k6_change")});
        startRequest();
        EXPECT_EQ(answers.left(), 0u);
    }
    EXPECT_FALSE(QFileInfo::exists(marker)) << "the marker is removed";
    EXPECT_TRUE(repository->useDx11(37));
    ASSERT_EQ(switches.count(), 1);
    EXPECT_EQ(switches.front(), (QVariantList{true}));

    // The marker is written again, so that only the stored choice of DirectX 11 can be what
    // prevents the question.
    writeFile(marker, "5\n");
    nowMs += 1000;
    {
        ModalAnswers answers({});
        startRequest();
        EXPECT_TRUE(answers.shownTexts.isEmpty()) << "DirectX 11 already chosen: no question";
    }
}

// The tag file mirrors the DLSS setting at each launch: present with the content "1" while the
// setting is on, removed by the next launch once it is off.
TEST_F(GameUtilTest, TheLaunchWritesTheTitlesMarkersAndStartsTheGame)
{
    const QString folder = installK6();
    const QString dlss = folder + "/LocalData/disable_sl.tag";
    repository->setUseDlss(37, true);
    emit games->sigStartGame(37);
    EXPECT_EQ(readFile(dlss), "1");
    repository->setUseDlss(37, false);
    // The setting is already off here, so a start of game 28 that was not filtered out would
    // remove the file.
    emit games->sigStartGame(28);
    EXPECT_TRUE(QFileInfo::exists(dlss)) << "another game's start";
    emit games->sigStartGame(37);
    EXPECT_FALSE(QFileInfo::exists(dlss));
}

// The second argument is the handle. Zero for this title and a real handle for another game both
// leave the window alone; a handle of 7 for title 37 minimises it, but only after the delay.
TEST_F(GameUtilTest, AStartedGameMinimisesTheWindowOnlyWithAHandle)
{
    MainWindow *window = showMainWindow();
    emit games->sigStartGameDetach(37, 0);
    emit games->sigStartGameDetach(28, 7);
    // A timer of the same delay started after those two would fire after theirs.
    bool checked = false;
    // Once this timer has fired, a wrongly started minimise would have happened too, so the check
    // that follows is not merely early.
    QTimer::singleShot(GameUtil::kMinimiseDelayMs, window, [&] { checked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return checked; }, 5000));
    EXPECT_FALSE(window->isMinimized()) << "a zero handle and another game leave the window";
    emit games->sigStartGameDetach(37, 7);
    EXPECT_FALSE(window->isMinimized()) << "not at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, 5000));
}

// Exit and restart each cancel the download, which makes two signals.
TEST_F(GameUtilTest, ExitAndRestartCancelTheDownloadSignOutOnlyInAReleasedChannel)
{
    QSignalSpy cancels(games.get(), &MyGamesModel::sigCancelDownload);
    const auto misc = ModelProvider::getModel<MiscModel>();
    emit misc->sigBeforeExit();
    emit misc->sigBeforeRestart();
    EXPECT_EQ(cancels.count(), 2);
    cancels.clear();
    emit session->sigUserDidLogout();
    // The expected count is taken from the repository, so the test holds in a released channel and
    // in any other.
    EXPECT_EQ(cancels.count(), repository->isChannelReleased() ? 1 : 0);
}

// ---- update checks ----

TEST_F(GameUtilTest, TheBuildAnswerAsksForTheUpdateAndThePlatformAnswerReminds)
{
    // One build answer for the installed title has two effects: the update request with false and
    // the download request with 1 and 0.
    installK6();
    QSignalSpy requests(games.get(), &MyGamesModel::sigUpdateGameReq);
    QSignalSpy downloads(games.get(), &MyGamesModel::sigRequestDownload);
    LogCapture log;
    emit games->sigGameBuildAck(37);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.front(), (QVariantList{37, false}));
    EXPECT_EQ(log.count("onGameBuild: check done with -- false."), 1);
    ASSERT_EQ(downloads.count(), 1) << "the patcher title's update download";
    EXPECT_EQ(downloads.front(), (QVariantList{37, 1, 0}));

    QSignalSpy reminders(games.get(), &MyGamesModel::sigRemindUpdatePlatform);
    const auto title = ModelProvider::getModel<T559Model>();
    // Of the three answers only the last both names this title and reports an update, so exactly
    // one reminder is expected.
    emit title->sigCheckPlatformUpdateAck(37, false);
    emit title->sigCheckPlatformUpdateAck(28, true);
    emit title->sigCheckPlatformUpdateAck(37, true);
    ASSERT_EQ(reminders.count(), 1);
    EXPECT_EQ(reminders.front(), (QVariantList{37, true}));
}

// The answer is false for any title but 1 and for title 1 without its installer flag; the two log
// lines count these cases. With the flag set, the whitelist file decides: one of the two known
// contents means no reinstall, anything else or no file means reinstall.
TEST_F(GameUtilTest, OnlyGameOneWithItsInstallerFlagCanNeedAReinstall)
{
    // The file holds the list in base64 and is compared as a whole, which is why a single line
    // feed at its end already counts as another list.
    const QByteArray first
        = QByteArray("VarskTolv.DLL&4.0.0.0\nVarskTiskelWebview.DLL&1.2.12.0").toBase64();
    const QByteArray second
        = QByteArray("VarskTolv.DLL&4.2.0.0\nVarskTiskelWebview.DLL&1.2.13.0").toBase64();
    const QString folder = root.path() + "/V63";
    const QString list = folder + "/varsk_dll_load_whitelist";
    repository->setInstallPathEx(1, folder);
    LogCapture log;
    EXPECT_FALSE(util->needReInstall(37));
    EXPECT_FALSE(util->needReInstall(1)) << "no installer flag";
    EXPECT_EQ(log.count("[v63]check game status: need to reinstall with false"), 2);
    repository->setInstallerFlag(1);
    const struct
    {
        const char *name;
        // No value means that the file is not written at all.
        std::optional<QByteArray> content;
        bool reinstall;
    } rows[] = {
        {"first list", first, false},
        {"second list", second, false},
        {"with a line feed", first + "\n", true},
        {"another list", QByteArray("abc"), true},
        {"missing", std::nullopt, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the file of the row before, so that the last row really runs without one.
        QFile::remove(list);
        if (row.content)
            writeFile(list, *row.content);
        EXPECT_EQ(util->needReInstall(1), row.reinstall);
    }
}

// ---- the menu and its tools ----

TEST_F(GameUtilTest, TheMenuOffersTheEntriesOfThePagesState)
{
    // A screenshot folder is given because the menu offers the entry for local files only with a
    // usable path.
    installK6("std", R"("extend_data": {"screenshot_folder_path": "Shots"})");
    showMainWindow();
    // Reads the entries in menu order and then hides the menu. Without the hiding, the next row's
    // request would be dropped, as one is while a menu is open.
    const auto entries = [&] {
        QStringList texts;
        for (QAction *action : util->menu()->actions())
            texts << entryText(action);
        util->menu()->hide();
        return texts;
    };
    const QString checkFile = kivTr("check-file"), screenshots = kivTr("browse-local-file"),
                  hide = kivTr("hide-this-game"), feedback = kivTr("feedback"),
                  compact = QStringLiteral("磁盘优化"), repair = kivTr("repair-game"),
                  uninstall = kivTr("uninstall");
    // Hide is offered only beside another visible game and in a released channel.
    const bool hideOffered = repository->isChannelReleased() && !games->isLastVisibleGame(37);
    // States 5 and 7 offer the full list, 2 and 10 the file check and feedback, 4 hiding and
    // feedback, and -1 and 11 nothing. The texts are joined before they are compared, so the order
    // of the entries is tested as well.
    const struct
    {
        int state;
        QStringList texts;
    } rows[] = {
        {-1, {}},
        {4, {hide, feedback}},
        {5, {checkFile, screenshots, hide, feedback, compact, repair, uninstall}},
        {7, {checkFile, screenshots, hide, feedback, compact, repair, uninstall}},
        {2, {checkFile, feedback}},
        {10, {checkFile, feedback}},
        {11, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.state);
        emit games->sigSyncGameState(37, row.state);
        emit games->sigContextMenu(37, QPoint(400, 300));
        ASSERT_NE(util->menu(), nullptr);
        QStringList expected = row.texts;
        // The rows list the entry for hiding where the state allows it; here it is taken out if
        // the channel or the number of visible games rules it out.
        if (!hideOffered)
            expected.removeAll(hide);
        EXPECT_EQ(entries().join('|').toStdString(), expected.join('|').toStdString());
    }
}

// The server's screenshot folder is joined below the install folder: a path that leaves it makes
// no entry, and even its entry's handler creates and opens nothing.
TEST_F(GameUtilTest, AHostileScreenshotFolderMakesNoEntryAndNothingOutside)
{
    showMainWindow();
    // A leading slash is taken as relative to the install folder. "Shots/../../outside" enters
    // Shots, returns to the install folder and then climbs above it, so it is refused although it
    // begins inside.
    const struct
    {
        const char *path;
        const char *below; // none: refused
    } rows[] = {
        {"Shots/2024", "Shots/2024"},
        {"/Screenshots", "Screenshots"},
        {"../outside", nullptr},
        {"Shots/../../outside", nullptr},
        {"/../../outside", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        const QString folder = installK6(
            "std", QStringLiteral(R"("extend_data": {"screenshot_folder_path": "%1"})").arg(row.path));
        LinkRecorder opened;
        emit games->sigSyncGameState(37, 5);
        emit games->sigContextMenu(37, QPoint(400, 300));
        QAction *entry = menuEntry(kivTr("browse-local-file"));
        ASSERT_NE(entry, nullptr);
        // The entry object exists in each row; only its place in the list of actions depends on
        // the path.
        EXPECT_EQ(util->menu()->actions().contains(entry), row.below != nullptr);
        util->menu()->hide();
        // Triggered even where the menu leaves the entry out, to show that the handler tests the
        // path itself and does not rely on the menu.
        entry->trigger();
        if (row.below) {
            const QString shots = folder + QLatin1Char('/') + QLatin1String(row.below);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.urls().isEmpty(); }, 5000));
            EXPECT_EQ(opened.urls(), QList<QUrl>{QUrl::fromLocalFile(shots)});
            EXPECT_TRUE(QFileInfo(shots).isDir()) << "created with its parents";
        } else {
            // Gives a queued opening two passes of the event loop before asserting that there was
            // none.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_TRUE(opened.urls().isEmpty());
        }
    }
    // The two places the refused paths would name: one level above the install folder K6/std, and
    // two levels above it.
    EXPECT_FALSE(QFileInfo::exists(root.filePath("K6/outside")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath("outside")));
}

// A second request while the menu is visible must neither replace nor rebuild it, so the pointer
// stays the same. Hiding the menu sends one acknowledgement with the game id.
TEST_F(GameUtilTest, AMenuRequestWhileOpenIsDroppedAndClosingAcknowledges)
{
    showMainWindow();
    // State 2 is used because it offers entries; a state without any would give the test no menu
    // to open.
    emit games->sigSyncGameState(37, 2);
    emit games->sigContextMenu(37, QPoint(400, 300));
    KivMenu *first = util->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 5000));
    emit games->sigContextMenu(37, QPoint(400, 300));
    EXPECT_EQ(util->menu(), first);
    QSignalSpy acks(games.get(), &MyGamesModel::sigContextMenuAck);
    first->hide();
    ASSERT_EQ(acks.count(), 1);
    EXPECT_EQ(acks.front(), (QVariantList{37}));
}

// The tag file holds the number of bytes that can be saved. Zero, a negative number and a text
// that is no number all lead to the notice that the disk is already optimised, and confirming that
// one starts nothing. 2147483648 bytes are 2 GiB, so the question names 2 and confirming it emits
// one compaction for the current package.
TEST_F(GameUtilTest, TheCompactionQuestionFollowsTheSizeFile)
{
    const QString folder = installK6();
    showMainWindow();
    const QString tag = folder + "/LocalData/Patch/CanCompactSize.tag";
    QSignalSpy compactions(ModelProvider::getModel<T559Model>().get(), &T559Model::sigDiskCompact);
    for (const QByteArray &content : {QByteArray("0"), QByteArray("-5"), QByteArray("text")}) {
        SCOPED_TRACE(content.constData());
        writeFile(tag, content);
        ModalAnswers answers({ModalAnswers::press("confirm")});
        util->onRequestCompact();
        EXPECT_EQ(answers.shownTexts, QStringList{"当前磁盘空间已完成优化"});
    }
    EXPECT_EQ(compactions.count(), 0);
    writeFile(tag, "2147483648");
    {
        ModalAnswers answers({ModalAnswers::press("confirm")});
        util->onRequestCompact();
        ASSERT_EQ(answers.shownTexts.size(), 1);
        EXPECT_TRUE(answers.shownTexts.front().startsWith("磁盘可优化空间为 2"))
            << answers.shownTexts.front().toStdString();
    }
    ASSERT_EQ(compactions.count(), 1);
    EXPECT_EQ(compactions.front(), (QVariantList{37, "std"}));
}

// A regular file named Patch stands where a folder is needed, so the marker inside it cannot be
// created. The failure is logged and the patch is still requested. With the file gone, the second
// call creates the folder and the marker.
TEST_F(GameUtilTest, ARepairGoesOnWhenItsMarkerCannotBeMade)
{
    const QString folder = installK6();
    writeFile(folder + "/LocalData/Patch", "a file in the folder's place");
    QSignalSpy patches(ModelProvider::getModel<T559Model>().get(), &T559Model::sigForcePatch);
    LogCapture log;
    util->onConfirmVerify();
    EXPECT_EQ(log.count("repairT559: create file failed."), 1);
    ASSERT_EQ(patches.count(), 1);
    EXPECT_EQ(patches.front(), (QVariantList{37, "std"}));
    QFile::remove(folder + "/LocalData/Patch");
    util->onConfirmVerify();
    EXPECT_TRUE(QFileInfo::exists(folder + "/LocalData/Patch/repair"));
}

// Each request for this title builds a new dialog and deletes the one before; the QPointer turns
// null when that has happened.
TEST_F(GameUtilTest, TheResourceManagerIsReplacedOnEachRequest)
{
    showMainWindow();
    emit games->sigOpenPkgResourceManager(37);
    auto managers = [&] {
        // Lets the event loop run once before the children are listed, so that pending events have
        // taken effect.
        QTest::qWait(0);
        return getMainWindow()->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly);
    };
    QPointer<QDialog> first;
    for (QDialog *dialog : managers()) {
        if (dialog->isVisible()
            && QString(dialog->metaObject()->className()) == "ResourceManagerDialog")
            first = dialog;
    }
    ASSERT_TRUE(first);
    emit games->sigOpenPkgResourceManager(28);
    emit games->sigOpenPkgResourceManager(37);
    // The deletion is waited for, not asserted at once, because the dialog need not be gone when
    // the signal returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000))
        << "the earlier one is deleted";
}

// ---- the download road ----

TEST_F(GameUtilTest, TheRequestGuardCountsOnlyRequestsThatReachTheLookUp)
{
    // With the standard edition installed and chosen, no edition question comes between the
    // request and the look-up.
    installK6();
    repository->setGameInfo(37, kTwoEditions);
    title().level = 1;
    emit games->sigDownloadGameReq(37, false);
    EXPECT_EQ(lookedUp.size(), 1) << "the first request passes";
    // 999 ms after the first request the second is dropped and logged. One millisecond later the
    // third passes, because the guard counts from the request that reached the look-up and not
    // from the dropped one.
    steadyMs += 999;
    LogCapture log;
    emit games->sigDownloadGameReq(37, false);
    EXPECT_EQ(log.count("onDownloadGameReq: two frequency, about to return."), 1);
    steadyMs += 1;
    emit games->sigDownloadGameReq(37, false);
    EXPECT_EQ(lookedUp.size(), 2);
}

// Goes through the questions asked before a download, using the number of look-ups to tell whether
// the road went on. The standard edition is recorded as installed and then the fast one is chosen,
// which leads to the first question.
TEST_F(GameUtilTest, TheEditionQuestions)
{
    repository->setGameInfo(37, kTwoEditions);
    repository->setPkgIndex(37, "std");
    repository->setInstallPath(37, root.path() + "/std");
    repository->setVersionCode(37, "1.0");
    repository->setPkgIndex(37, "low");
    showMainWindow();
    QSignalSpy switches(ModelProvider::getModel<T559Model>().get(), &T559Model::sigSwitchPkg);
    {
        ModalAnswers answers({ModalAnswers::press("no")});
        emit games->sigDownloadGameReq(37, false);
        EXPECT_EQ(answers.shownTexts, QStringList{kivTr("k6_medium_game_installed")})
            << "both editions, the fast one chosen";
    }
    EXPECT_TRUE(lookedUp.isEmpty()) << "no stops the road";
    {
        ModalAnswers answers({});
        // Sent at the same steady time as the request before and still not dropped: that one was
        // declined before the look-up and so did not arm the guard.
        emit games->sigDownloadGameReq(37, true);
        EXPECT_TRUE(answers.shownTexts.isEmpty()) << "a half download asks nothing";
    }
    EXPECT_EQ(lookedUp.size(), 1);

    // Nothing installed: the recommendation is asked about.
    repository->setPkgIndex(37, "std");
    repository->removeGame(37);
    repository->setPkgIndex(37, "low");
    title().level = 1;
    // The half download above did reach the look-up, so the clock has to move before the next
    // request.
    steadyMs += 5000;
    {
        // With nothing installed, the fast edition chosen and level 1, the standard edition is
        // recommended. Accepting asks for a switch of package, and the number of look-ups stays at
        // one.
        ModalAnswers answers({ModalAnswers::press("yes")});
        emit games->sigDownloadGameReq(37, false);
        EXPECT_EQ(answers.shownTexts, QStringList{kivTr("k6_go_to_install_mid")});
    }
    ASSERT_EQ(switches.count(), 1);
    EXPECT_EQ(switches.front(), (QVariantList{37, "std"}));
    EXPECT_EQ(lookedUp.size(), 1) << "a switch asks for no download";
    // None of these levels leads to a recommendation, so each request goes straight on: one
    // earlier look-up plus three makes four.
    for (int level : {-1, 2, 7}) {
        SCOPED_TRACE(level);
        title().level = level;
        steadyMs += 5000;
        ModalAnswers answers({});
        emit games->sigDownloadGameReq(37, false);
        EXPECT_TRUE(answers.shownTexts.isEmpty());
    }
    EXPECT_EQ(lookedUp.size(), 4);
}

// The look-up takes a bare host name, so scheme, port and path of the API address must be gone; a
// colon would betray a port left behind. A host that does not resolve ends the road with one
// network error and one log line.
TEST_F(GameUtilTest, TheHostLookUpUsesTheHostOfTheApiAddress)
{
    installK6();
    hostResolves = false;
    QSignalSpy errors(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigNetworkError);
    LogCapture log;
    emit games->sigDownloadGameReq(37, true);
    ASSERT_EQ(lookedUp.size(), 1);
    EXPECT_EQ(lookedUp.front(),
              QUrl(QString::fromStdString(AppEnvironment::instance().apiBaseUrl())).host());
    EXPECT_FALSE(lookedUp.front().contains(':'));
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(log.count("Download: check network failed."), 1);
}

// A limited download shows a notice and fetches nothing, a free one fetches without a notice. The
// free request is itself held back in two cases: within a second of the last action, and while the
// title is already downloading.
TEST_F(GameUtilTest, ALimitedDownloadOpensOneNoticeAndAFreeOneFetches)
{
    showMainWindow();
    QSignalSpy fetches(games.get(), &MyGamesModel::sigFetchAndDownloadGameVersion2);
    emit games->sigDownloadLimit(37, true);
    const auto notices = [&] {
        QList<QDialog *> open;
        // Hidden dialogs are counted too, so a result of one after closing and asking again proves
        // that the notice was reused and not built a second time.
        for (QDialog *dialog : getMainWindow()->findChildren<QDialog *>()) {
            auto *text = qobject_cast<TextDialogBase *>(dialog);
            if (text && text->text() == "该游戏暂未开放下载，请持续关注游戏官网后续的通知。")
                open << dialog;
        }
        return open;
    };
    ASSERT_EQ(notices().size(), 1);
    notices().front()->close();
    emit games->sigDownloadLimit(37, true);
    EXPECT_EQ(notices().size(), 1) << "the same notice object";
    EXPECT_TRUE(notices().front()->isVisible());
    EXPECT_EQ(fetches.count(), 0);

    emit games->sigDownloadLimit(37, false);
    emit games->sigDownloadLimit(37, false);
    ASSERT_EQ(fetches.count(), 1) << "the action guard drops the second within a second";
    // The action guard has expired by now, so only the running download can be what stops the next
    // request.
    nowMs += 1000;
    regular().downloading.insert(37);
    emit games->sigDownloadLimit(37, false);
    EXPECT_EQ(fetches.count(), 1) << "a running download stops the action";
}

// No title is installed and no answers are scripted: once the download is marked as continued, the
// acknowledgement leads to the status check and the download request without a question in
// between.
TEST_F(GameUtilTest, AContinuedDownloadSkipsThePreparation)
{
    QSignalSpy checks(games.get(), &MyGamesModel::sigDownloadCheckStatus);
    QSignalSpy downloads(games.get(), &MyGamesModel::sigRequestDownload);
    util->onContinueDownload();
    emit games->sigFetchAndDownloadGameAckVersion2(37);
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.front(), (QVariantList{37, 1}));
    ASSERT_EQ(downloads.count(), 1);
    EXPECT_EQ(downloads.front(), (QVariantList{37, 0, 1}));
}

// The check returns false even though "yes" is pressed, so for this drive the question ends the
// road. Its text is made of two translated parts on separate lines.
TEST_F(GameUtilTest, TheDiskQuestionRefusedEndsTheRoad)
{
    installK6();
    showMainWindow();
    // The member is replaced along with the installed layer, so the fixture goes on holding the
    // disk that is in use.
    disk = std::make_shared<platform::FakeDiskLayer>(
        QList<platform::FakeDrive>{{QStringLiteral("/"), platform::kDriveFixed, false, 1LL << 40}},
        QStringLiteral("/"));
    platform::DiskLayer::setInstance(disk);
    ModalAnswers answers({ModalAnswers::press("yes")});
    EXPECT_FALSE(util->checkInstallDisk());
    EXPECT_EQ(answers.shownTexts,
              QStringList{kivTr("game-install-restriction-on-ssd-disk-kr0") + "\n"
                          + kivTr("game-install-restriction-on-ssd-disk-kr1")});
}

// The check fails on each attempt as long as the system is too old, but the attempts share one
// notice, which is shown again and not duplicated. Once the system is new enough, the same call
// returns true.
TEST_F(GameUtilTest, AnOlderSystemEndsTheRoadAtTheRequirementNotice)
{
    installK6("std",
              R"("extend_data": {"system_requirement_intro_url": "https://example.org/req"})");
    showMainWindow();
    system->setWindows10OrGreater(false);
    EXPECT_FALSE(util->checkInstallDisk());
    EXPECT_FALSE(util->checkInstallDisk()) << "on every attempt";
    int notices = 0;
    for (auto *dialog : getMainWindow()->findChildren<CommonConfirmDialogWithLink *>()) {
        ++notices;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->text(), kivTr("game-install-restriction-on-system-version"));
    }
    EXPECT_EQ(notices, 1) << "one notice object";
    system->setWindows10OrGreater(true);
    EXPECT_TRUE(util->checkInstallDisk());
}

// ---- notices ----

TEST_F(GameUtilTest, TheDiskSpaceNoticeIsReplacedAndThePathNoticeMadeOnce)
{
    // The two notices live differently: a second disk-space signal replaces the first dialog,
    // while a second path-length signal shows the existing one. Both leave exactly one visible.
    showMainWindow();
    const auto openOf = [&](const QString &text) {
        int count = 0;
        for (QDialog *dialog : getMainWindow()->findChildren<QDialog *>()) {
            auto *body = qobject_cast<TextDialogBase *>(dialog);
            if (body && body->text() == text && dialog->isVisible())
                ++count;
        }
        return count;
    };
    const QString space = QString::fromStdString(games->getDiskSpaceTips(37));
    emit games->sigDiskSpaceNotEnought(37);
    emit games->sigDiskSpaceNotEnought(37);
    // Lets the replaced dialog go before the visible ones are counted.
    QTest::qWait(0);
    EXPECT_EQ(openOf(space), 1) << "one at a time";
    emit games->sigPathLengthExceed(37);
    emit games->sigPathLengthExceed(37);
    EXPECT_EQ(openOf(kivTr("k6_long_path")), 1);
}

// Both outcomes are tested on one panel by emitting its signals directly. Rejecting sends
// feedback; accepting starts the download again, which shows as one host look-up.
TEST_F(GameUtilTest, TheErrorPanelContinuesOrReports)
{
    showMainWindow();
    QSignalSpy feedback(games.get(), &MyGamesModel::sigFeedback);
    emit state->sigError(1203, 37, 69);
    // The panel is found by its class name among the floating widgets of the main window; null
    // means that the error opened none.
    auto panel = [&]() -> KivFloatWidget * {
        for (auto *widget : getMainWindow()->findChildren<KivFloatWidget *>()) {
            if (QString(widget->metaObject()->className()) == "KivDialogDownloadError")
                return widget;
        }
        return nullptr;
    };
    ASSERT_NE(panel(), nullptr);
    emit panel()->rejected();
    EXPECT_EQ(feedback.count(), 1);
    emit panel()->accepted();
    EXPECT_EQ(lookedUp.size(), 1) << "the road starts again at the look-up";
}

// The file holds "1" while DirectX 12 is chosen and "0" for DirectX 11. The fast edition is the
// current package, so the file has to appear below K6/low and never below K6/std.
TEST_F(GameUtilTest, TheStartRoadWritesTheDirectXChoiceInTheCurrentPackagesFolder)
{
    // Without a server the last-build answer fails; the road goes on to the launch preparation.
    const QString folder = installK6("low");
    const QString control = folder + "/LocalData/launcher_dx12_control.tag";
    repository->setUseDx11(37, false);
    startRequest();
    // The road passes through a network answer, so the file does not exist yet when the request
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(control); }, 10000));
    EXPECT_EQ(readFile(control), "1");
    // Removed so that the second wait ends on a newly written file and not on the old one.
    QFile::remove(control);
    repository->setUseDx11(37, true);
    nowMs += 1000;
    startRequest();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(control); }, 10000));
    EXPECT_EQ(readFile(control), "0");
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/K6/std/LocalData/launcher_dx12_control.tag"));
}

// No launcher is registered here, so the repair has nothing to run and goes straight to the
// notice, exactly once.
TEST_F(GameUtilTest, WithoutAnInstallRecordTheFolderRepairShowsTheNotice)
{
    showMainWindow();
    installK6();
    emit games->sigDiskPermissionNotEnough(37);
    int notices = 0;
    for (auto *dialog : getMainWindow()->findChildren<TextDialogBase *>()) {
        if (dialog->isVisible()
            && dialog->text()
                   == kivTr(
                       "quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you"))
            ++notices;
    }
    EXPECT_EQ(notices, 1);
}

// The launcher stand-in beside a registered installation clears a folder blocked by a regular
// file, or leaves it, as the script says; the GUI thread goes on meanwhile.
TEST_F(GameUtilTest, TheFolderRepairRunsTheLauncherWithoutHoldingThePage)
{
    showMainWindow();
    const QString launcher = placeLauncher();
    // A script gives the launcher's delay in milliseconds, its exit code and what it does to the
    // folder. Exit code 1 within the time allowed makes the page ask for the download again. Exit
    // code -1 ends in the notice, and so does the last row, whose launcher would run for 600000 ms
    // against a bound of 100.
    const struct
    {
        const char *name;
        const char *script;
        int waitMs;
        bool requested;
    } rows[] = {
        {"exit 1 after 2 s, made writable", "2000 1 writable", RootPathLauncher::kDefaultWaitMs,
         true},
        {"exit -1", "0 -1 writable", RootPathLauncher::kDefaultWaitMs, false},
        {"a time-out", "600000 1 writable", 100, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A regular file named "blocked" stands where the install path needs a folder, so
        // blocked/K6 cannot be created until the launcher clears it.
        QFile blocker(root.path() + "/blocked");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = root.path() + "/blocked/K6";
        repository->setGameInfo(37, kTwoEditions);
        repository->setPkgIndex(37, "std");
        repository->setInstallPath(37, folder);
        // The stored flag of 2 comes back as true in the repeated request.
        repository->setHalfDownloadFlag(37, 2);
        qputenv("ZG_ROOT_PATH_SCRIPT", row.script);
        RootPathLauncher::setWaitMs(row.waitMs);
        QSignalSpy requests(games.get(), &MyGamesModel::sigDownloadGameReq);
        // Counts passes of a 20 ms timer on the GUI thread. It can only grow if the event loop
        // keeps running while the launcher works.
        int guiTicks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { ++guiTicks; });
        tick.start(20);
        emit games->sigDiskPermissionNotEnough(37);
        const auto noticeOpen = [&] { return noPermissionNoticeOpen(); };
        // Ends on either outcome, so a wrong one fails in the checks below and not by running into
        // the time limit.
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests.count() > 0 || noticeOpen(); }, 30000));
        if (row.requested) {
            ASSERT_EQ(requests.count(), 1);
            EXPECT_EQ(requests.front(), (QVariantList{37, true})) << "again, with the half flag";
            EXPECT_GT(guiTicks, 0) << "the GUI thread went on during the wait";
            EXPECT_FALSE(noticeOpen());
        } else {
            EXPECT_EQ(requests.count(), 0);
        }
        // A notice left open would satisfy the next row's wait at once.
        for (auto *dialog : getMainWindow()->findChildren<TextDialogBase *>())
            dialog->close();
        // A launcher past the bound is left running: end it, by the id its record gives.
        QFile record(launcher + ".record");
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = record.readAll().trimmed().split('\n');
        const qint64 pid = QJsonDocument::fromJson(lines.last()).object().value("pid").toInt();
        // Only the row with the shortened bound leaves a process running. A missing or unreadable
        // id gives 0 and is skipped, since kill with 0 would signal the whole process group of the
        // test.
        if (row.waitMs != RootPathLauncher::kDefaultWaitMs && pid > 0)
            ::kill(pid_t(pid), SIGKILL);
        // Depending on the row, "blocked" is by now a folder or still the regular file, so both
        // ways of removing it are tried.
        QDir(root.path() + "/blocked").removeRecursively();
        QFile::remove(root.path() + "/blocked");
    }
    // The bound and the environment variable apply to the whole process, so they must not reach
    // later tests.
    RootPathLauncher::setWaitMs(0);
    qunsetenv("ZG_ROOT_PATH_SCRIPT");
}

// A launcher the system refuses to start (1223, the user declined) is logged, and the page asks
// nothing more.
TEST_F(GameUtilTest, ARefusedLauncherStartIsOnlyLogged)
{
    showMainWindow();
    placeLauncher();
    // Installed after the launcher has been put in place: the file is found, and it is the start
    // itself that fails.
    platform::ShellLayer::setInstance(std::make_shared<platform::ScriptedShellLayer>(1223));
    repository->setGameInfo(37, kTwoEditions);
    repository->setInstallPath(37, root.path() + "/blocked/K6");
    QSignalSpy requests(games.get(), &MyGamesModel::sigDownloadGameReq);
    LogCapture log;
    emit games->sigDiskPermissionNotEnough(37);
    QCoreApplication::processEvents();
    // The real layer is put back before the checks, so it is restored whatever they find.
    platform::ShellLayer::setInstance(nullptr);
    EXPECT_TRUE(log.contains("run launcher failed")) << log.text();
    // Here a refused start differs from a launcher that runs and fails, which does open the
    // notice.
    EXPECT_FALSE(noPermissionNoticeOpen()) << log.text();
    EXPECT_EQ(requests.count(), 0);
}
