// The checks in the middle of the download, update and start roads: the client-update check and
// its answer, the U26 title's system version, the download permission with title 37's hardware
// and title 63's processor gates, the registration-limit confirmation, the last-build check and
// the clean-up of paths that a new build no longer wants.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "HardwareLists.h"
#include "LastBuildRequest.h"
#include "NuboPaths.h"
#include "SystemVersionGate.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ConfinedPath.h"
#include "ControlStyle.h"
#include "DiskUtil.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "KivMainViewManager.h"
#include "MessageTipDialogs.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "ProcessUtil.h"
#include "Registry.h"
#include "RepositoryModel.h"
#include "SystemInfo.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <optional>

namespace {

// The values are indexes into m_hardwareDialogs, 0 to 4, so a new entry needs a slot in that array
// as well.
enum HardwareDialog { kSsdDialog, kMemoryDialog, kSystemDialog, kCpuDialog, kGpuDialog };

bool isU26TitleId(int gameId)
{
    return gameId == 52 || gameId == 79 || gameId == 82;
}

} // namespace

// The two signals answer different questions: the first continues a road the user began on the
// button, the second belongs to an automatic update, so each has its own handler.
void KivGameStateWidgetViewModel::connectChecks()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigRemindUpdatePlatform, this,
            &KivGameStateWidgetViewModel::onRemindUpdatePlatform);
    connect(games.get(), &MyGamesModel::sigRemindUpdatePlatformForAutoUpdate, this,
            &KivGameStateWidgetViewModel::onRemindUpdatePlatformForAutoUpdate);
}

// ---- the client-update check ----

void KivGameStateWidgetViewModel::checkPlatformUpdate()
{
    SPDLOG_INFO("start platform udpate check");
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigCheckPlatformUpdate(m_gameId);
}

// Fork after the client-update check. A required client update stops the road with Restore.
// Otherwise the machine's state tells which road was waiting: without a pending download or update
// it is the start road, else the download or update road.
void KivGameStateWidgetViewModel::onRemindUpdatePlatform(int gameId, bool required)
{
    if (gameId != m_gameId)
        return;
    if (required) {
        m_fsm->Restore();
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!m_fsm->isDownloadOrUpdatePending()) {
        // A signed-in user goes on at once; otherwise login is called and the road resumes in
        // onVskLoginAck.
        const auto varsk = ModelProvider::getModel<VarskModel>();
        if (varsk && varsk->hasLogin())
            checkCrossDeviceLogin();
        else if (varsk)
            varsk->login(m_gameId);
        return;
    }
    // An empty version code means there is no version to update from, so the title takes the
    // download road, beginning with the system version check.
    if (repository->versionCode(m_gameId).isEmpty()) {
        checkSystemVersion();
        return;
    }
    // A title that runs on Nubo needs Nubo itself first: if it is installed its version is
    // checked, if not it is downloaded before the title.
    if (!games->isNuboApp(m_gameId))
        updateGame(m_gameId);
    else if (isNuboInstall())
        checkNuboVersion();
    else
        downloadNuboFirst();
}

void KivGameStateWidgetViewModel::downloadNuboFirst()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // The path is stored under Nubo's own game id, before the package info is prepared. With a
    // default path of D:/Games it becomes D:/Games/NuboZorva.
    repository->setInstallPath(nubo::kGameId,
                               repository->defaultGamePath() + QStringLiteral("/NuboZorva"));
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->prepareDownloadNuboPackageInfo();
    // The downloading mark is set for this title, not for Nubo's id, since this is the title the
    // user asked for.
    NuboManager::getInstance().setGameDownloading(m_gameId, true);
}

// Unlike onRemindUpdatePlatform, a required client update does not restore the button here: it is
// advanced to Update, which leaves the update for the user to start.
void KivGameStateWidgetViewModel::onRemindUpdatePlatformForAutoUpdate(int gameId, bool required)
{
    if (gameId != m_gameId)
        return;
    if (!required) {
        SPDLOG_INFO("onRemindUpdatePlatformForAutoUpdate: no platform update required, proceed "
                    "auto update -- {}",
                    gameId);
        updateGame(gameId);
        return;
    }
    SPDLOG_INFO("onRemindUpdatePlatformForAutoUpdate: platform update required, advance button to "
                "Update -- {}",
                gameId);
    m_fsm->Advance(CGDownloadCode::Update);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigNuboSupportHide(gameId);
}

// ---- the download road ----

void KivGameStateWidgetViewModel::checkSystemVersion()
{
    if (isU26TitleId(m_gameId) && !checkSystemVersionForU26()) {
        SPDLOG_INFO("system version not pass");
        SystemTipsDialog tips(getMainWindow());
        const auto self = weakSelf();
        const int result = tips.exec();
        if (self.expired())
            return;
        // The dialog warns but does not block: result 1 lets the download go on although the
        // version test failed, and any other result restores the button.
        if (result != 1) {
            m_fsm->Restore();
            return;
        }
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // A known last build lets the download request go out directly. Without one, or for an H5
    // button title even with one, the build is fetched first through the signal.
    if (games->hasGameLastBuild(m_gameId) && !isH5ButtonGame(m_gameId))
        requestGameDownload();
    else
        emit games->sigFetchAndDownloadGame(m_gameId);
}

bool KivGameStateWidgetViewModel::checkSystemVersionForU26() const
{
    quint32 major = 0, minor = 0, build = 0;
    Util::getWindowsVersionNumbers(major, minor, build);
    // Windows can report the build number with flag bits in the high half. Masking keeps the low
    // 16 bits: 0xF0004A65 becomes 0x4A65, which is 19045.
    build &= 0xffffu;
    SPDLOG_INFO("check system version, {}.{}.{} ", major, minor, build);
    // No Windows version to read: this platform counts as Windows 10 or later.
    if (major == 0)
        return Util::isWindows10OrGreater();
    // UBR is the revision that follows the build number, such as 3803 in 10.0.19045.3803. If the
    // value can't be read it counts as 0, the lowest revision.
    const platform::RegistryKey current(platform::RegistryHive::LocalMachine,
                                        QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"));
    return fsm::isU26SystemVersionSupported(major, build, current.dword(QStringLiteral("UBR"), 0));
}

void KivGameStateWidgetViewModel::requestGameDownload()
{
    ModelProvider::getModel<MyGamesModel>()->requestDownload(m_gameId, [self = weakSelf()] {
        if (const auto vm = self.lock())
            vm->CheckLumenfallPermission();
    });
}

// Last gate before the download is prepared. Titles 37 and 63 must pass their own machine test and
// then the registration limit; other titles leave through sigAppDownloadCheck and see neither.
void KivGameStateWidgetViewModel::CheckLumenfallPermission()
{
    if (m_gameId == 37) {
        if (!checkHardwareRequirements()) {
            m_fsm->Restore();
            return;
        }
        checkRegLimit();
        return;
    }
    if (m_gameId == 63) {
        if (!Util::isAvx2Supported()) {
            // open returns at once, so the dialog must live on the heap and delete itself on
            // close; Restore below runs while it is still on screen.
            auto *dialog = new CommonConfirmDialog(kivTr("lf_cpu"), getMainWindow(), kivTr("confirm"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
            if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
                behavior->skyDownloadLimit();
            SPDLOG_INFO("AVX2 check failed");
            m_fsm->Restore();
            return;
        }
        checkRegLimit();
        return;
    }
    emit ModelProvider::getModel<MyGamesModel>()->sigAppDownloadCheck(m_gameId);
}

// The tests run in a fixed order and stop at the first failure, so the user sees one dialog per
// attempt: disk, memory, system, processor, graphics. The caller restores the button when this
// returns false.
bool KivGameStateWidgetViewModel::checkHardwareRequirements()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!Util::isSSD(repository->installPath(m_gameId))) {
        // Dropping the stored path keeps a folder on an unsuitable disk from remaining this
        // title's install path.
        repository->clearInstallPath(m_gameId);
        showHardwareDialog(kSsdDialog,
                           QT_TRANSLATE_NOOP("KIV", "game-install-restriction-on-ssd-disk"));
        return false;
    }
    // A reading of 12 passes and 11 fails.
    if (Util::getTotalMemoryGB() < 12) {
        showHardwareDialog(kMemoryDialog,
                           QT_TRANSLATE_NOOP("KIV", "game-install-restriction-on-cpu-memory"));
        return false;
    }
    if (!Util::isWindows10OrGreater()) {
        showHardwareDialog(kSystemDialog,
                           QT_TRANSLATE_NOOP("KIV", "game-install-restriction-on-system-version"));
        return false;
    }
    // The list is read on first use and kept. An empty result is not remembered as such, so the
    // file is read again on the next attempt.
    if (m_cpuBlockList.isEmpty())
        m_cpuBlockList = fsm::HardwareLists::read(QStringLiteral("cpu.txt"));
    const QString brand = Util::cpuBrand();
    for (const QString &entry : qAsConst(m_cpuBlockList)) {
        // This is a case-sensitive substring match, so an entry "AB-1" also blocks "AB-100". A
        // blank entry would match every processor, and an empty list blocks none.
        if (brand.contains(entry)) {
            showHardwareDialog(kCpuDialog,
                               QT_TRANSLATE_NOOP("KIV", "game-install-restriction-on-cpu"));
            return false;
        }
    }
    if (m_gpuAllowList.isEmpty())
        m_gpuAllowList = fsm::HardwareLists::read(QStringLiteral("gpu.txt"));
    const QString adapters = Util::gpuNamesText();
    // The graphics list works the other way round from the processor list: one match is enough to
    // pass, so a machine with two adapters passes if either is listed. An empty list lets no
    // machine through.
    for (const QString &entry : qAsConst(m_gpuAllowList)) {
        if (adapters.contains(entry))
            return true;
    }
    showHardwareDialog(kGpuDialog, QT_TRANSLATE_NOOP("KIV", "game-install-restriction-on-gpu"));
    return false;
}

void KivGameStateWidgetViewModel::showHardwareDialog(int index, const char *textKey)
{
    // Being a reference to the slot, the assignments below store the new dialog in the array, and
    // later failures of the same kind reopen it. Its text is therefore the one given on first
    // creation.
    QWidget *&dialog = m_hardwareDialogs[static_cast<std::size_t>(index)];
    if (!dialog) {
        if (index == kSsdDialog) {
            dialog = new CommonConfirmDialog(kivTr(textKey), getMainWindow(), kivTr("confirm"));
        } else {
            auto *withLink = new CommonConfirmDialogWithLink(
                kivTr(textKey), kivTr("game-configure-requirement"), getMainWindow());
            withLink->setLinkUrl(
                QString::fromStdString(AppEnvironment::instance().hardwareRequirementPageUrl()));
            dialog = withLink;
        }
    }
    // The slots hold QWidget pointers, so this cast is valid just as long as whatever is stored in
    // them derives from QDialog.
    static_cast<QDialog *>(dialog)->open();
}

void KivGameStateWidgetViewModel::checkRegLimit()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // No confirmation is needed when the limit is off or when there is no tips text to show, and
    // the download is prepared straight away.
    if (!games->getRegLimitOpen(m_gameId)
        || games->getGameRegLimit(m_gameId).download_confirm_tips.empty()) {
        prepareGameDownload();
        return;
    }
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Without a sign-in there is no account whose status could be asked for, so the confirmation
    // is shown directly.
    if (!session || !session->isLogin()) {
        showTestAccountLimitDialog(false);
        return;
    }
    games->getRegLimitStatus(m_gameId, [self = weakSelf()](ModelResult result,
                                                           RegLimitStatusData status) {
        const auto vm = self.lock();
        if (!vm)
            return;
        // The dialog is skipped on one outcome alone: a successful call with code 200 and no
        // confirmation wanted. A failed request falls back to asking the user, not to refusing the
        // download.
        if (result.ok && result.code == 200 && !status.download_confirm)
            vm->prepareGameDownload();
        else
            vm->showTestAccountLimitDialog(true);
    });
}

void KivGameStateWidgetViewModel::showTestAccountLimitDialog(bool loggedIn)
{
    SPDLOG_INFO("showTestAccountLimitDialog,gameId={}", m_gameId);
    // The argument changes nothing but this report; the dialog and its outcome are the same for
    // both values.
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->downloadTipsPageView(loggedIn ? "login" : "unlogin");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    TestAccountLimitDialog dialog(games->getGameRegLimit(m_gameId).download_confirm_tips,
                                  getMainWindow());
    // exec runs a nested event loop, so the members may be gone when it returns. The result is
    // kept in a local and the weak pointer tested before m_fsm is used.
    const auto self = weakSelf();
    const int result = dialog.exec();
    if (self.expired())
        return;
    if (result == 1)
        prepareGameDownload();
    else
        m_fsm->Restore();
}

// ---- the start road: the last build ----

void KivGameStateWidgetViewModel::checkCommonBuild()
{
    SPDLOG_INFO("check build info");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The callback drops both the result and the build info and goes on even if the request
    // failed; checkBuildInfoResp then decides from what MyGamesModel holds.
    games->getGameLastBuild(fsm::lastBuildRequest(m_gameId),
                            [self = weakSelf()](ModelResult, MyGames::GameBuildInfo::Res) {
                                if (const auto vm = self.lock())
                                    vm->checkBuildInfoResp();
                            });
}

// The title's own update comes before Nubo's. If both are outdated, this pass handles the title
// and returns, and Nubo is looked at when the title no longer needs an update.
void KivGameStateWidgetViewModel::checkBuildInfoResp()
{
    SPDLOG_INFO("check build info resp");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->isBuildUpdateAvailable(m_gameId)) {
        SPDLOG_INFO("check build info need update");
        // The window is raised before the update begins, so that the user, who pressed start, sees
        // why the game does not open.
        bringMainWindowForward();
        onUpdateBuildInfo();
        return;
    }
    if (games->isNuboApp(m_gameId) && games->isBuildUpdateAvailable(nubo::kGameId)) {
        SPDLOG_INFO("check nubo build info need update");
        bringMainWindowForward();
        onNuboUpdateBuildInfo();
        return;
    }
    // With title and Nubo both up to date, the start road moves on to its remaining checks.
    checkOtherInfo(false);
}

