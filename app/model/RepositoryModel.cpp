/*
 * Keeps the client's settings and per-game state under slash-separated keys in m_store, and
 * reaches past it for the autostart entry, the registry keys and the device's product name.
 * Getters and setters build a key and hand it to a few primitives; steps that must read and write
 * as one run inside m_store.locked. Games kept per package have a package index in their keys,
 * which packageKey asks of other models, so those keys are built before the lock is taken. Some
 * getters write too: pkgIndex stores its choice, autoRun refreshes its value, and versionCode can
 * clear an install.
 */
#include "RepositoryModel.h"

#include "AppIdentity.h"
#include "Catalogue.h"
#include "DesktopEntry.h"
#include "Directories.h"
#include "JsonCodec.h"
#include "Locations.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RegTool.h"
#include "SystemFolder.h"
#include "Registry.h"
#include "T559Model.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>

namespace {

using platform::RegistryHive;
using platform::RegistryKey;

const char *const kFingerprintKey = "SOFTWARE\\ZorvaGamesFingerprint\\varsk";
const char *const kDeviceIdKey = "SOFTWARE\\ZorvaGamesGuid\\setting";
const char *const kGpuPreferencesKey = "SOFTWARE\\Microsoft\\DirectX\\UserGpuPreferences";
const char *const kProductNameFile = "/sys/class/dmi/id/product_name";

// The game id of the Brindle title under which its last launched id is kept, and the emulator's.
constexpr int kBrindleGameId = 131;
constexpr int kNuboGameId = 101;
constexpr int kCrashedRunsLimit = 3;

// Plain per-game key, for example game/28/VersionCode. Values kept per package go through
// packageKey instead, which falls back to this form.
QString gameKey(int gameId, const QString &name)
{
    return QStringLiteral("game/%1/%2").arg(gameId).arg(name);
}

// The id follows the name with no slash between them: DownloadStartForBehavior and game 28 give
// setting/behavior/DownloadStartForBehavior28. With another shape, values already stored would no
// longer be found.
QString behaviorKey(const char *name, int gameId)
{
    return QStringLiteral("setting/behavior/%1%2").arg(QLatin1String(name)).arg(gameId);
}

QString thirdPartyKey(int gameId, const char *name)
{
    return QStringLiteral("thirdpartyaccount/%1/%2").arg(gameId).arg(QLatin1String(name));
}

// One group per DLC under its game, such as dlc/28/5/InstallPath. removeDlc drops the group
// dlc/28/5 and relocateGamePaths finds these keys by the prefix dlc/28/, so both depend on the
// order of the parts.
QString dlcKey(int gameId, int dlcId, const char *name)
{
    return QStringLiteral("dlc/%1/%2/%3").arg(gameId).arg(dlcId).arg(QLatin1String(name));
}

// Uses QVariant's own conversions. A value that can't be converted becomes a default-built T, not
// the caller's default: the text "abc" read as an int gives 0.
template<class T>
T converted(const QVariant &value)
{
    return value.value<T>();
}

// Goes through QString, the form in which stored<std::string> hands text over. Both directions use
// UTF-8, so the text comes back as it was given.
template<>
std::string converted<std::string>(const QVariant &value)
{
    return value.toString().toStdString();
}

template<class T>
QVariant stored(const T &value)
{
    return QVariant::fromValue(value);
}

// Hands the text on as a QString, so that a std::string default passed to get is something
// converted can read back.
template<>
QVariant stored<std::string>(const std::string &value)
{
    return QString::fromStdString(value);
}

// The result can be null, so each caller tests it before use and has an answer for the case
// without the model.
std::shared_ptr<MyGamesModel> myGames()
{
    return ModelProvider::getModel<MyGamesModel>();
}

// Games whose stored version is trusted without looking at their install folder.
bool keepsVersionWithoutFolder(int gameId)
{
    static const std::set<int> ids = {1, 28, 36, 37, 46};
    return ids.count(gameId) > 0;
}

// Hidden and System are named so that a folder holding nothing but dot files or broken links
// doesn't count as empty. checkedVersionCode clears an install on the strength of this answer, so
// a narrower filter would lose versions.
bool isEmptyFolder(const QString &path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                              | QDir::System);
}

} // namespace

// An empty path means the program that is running now. Qt can tell that path only while a
// QCoreApplication exists, so in that case the application object has to be created before this
// model.
RepositoryModel::RepositoryModel(QString programFilePath)
    : m_programFilePath(programFilePath.isEmpty() ? QCoreApplication::applicationFilePath()
                                                  : std::move(programFilePath))
{}

void RepositoryModel::uninit()
{
    m_store.sync();
}

bool RepositoryModel::sync()
{
    return m_store.sync();
}

// ---- primitives ----

template<class T>
T RepositoryModel::get(const QString &key, const T &defaultValue) const
{
    // The default is wrapped as a QVariant and converted on the way out like a stored value. It
    // applies only when the key is missing; a key with an unreadable value gives what converted
    // makes of it.
    return converted<T>(m_store.value(key, stored(defaultValue)));
}

// Tests for the key and reads it under one lock, so the value can't be removed between the two
// steps. The default is returned as it is, without a trip through QVariant.
template<class T>
T RepositoryModel::guarded(const QString &key, const T &defaultValue) const
{
    return m_store.locked(
        [&](QSettings &s) { return s.contains(key) ? converted<T>(s.value(key)) : defaultValue; });
}

bool RepositoryModel::has(const QString &key) const
{
    return m_store.contains(key);
}

void RepositoryModel::set(const QString &key, const QVariant &value)
{
    m_store.setValue(key, value);
}

// The presence of the key is the whole message: the readers of these marks test for the key and
// don't look at its value. A value already there, even false, is left alone. Test and write share
// one lock, so two callers can't both find the key missing.
void RepositoryModel::markOnce(const QString &key)
{
    m_store.locked([&](QSettings &s) {
        if (!s.contains(key))
            s.setValue(key, true);
    });
}

void RepositoryModel::erase(const QString &key)
{
    m_store.remove(key);
}

// ---- per-package rule ----

bool RepositoryModel::usesPackageForm(int gameId) const
{
    // Both conditions must hold. Without a MyGamesModel the answer is no, and the game's values
    // are then read and written under the per-game keys.
    const auto games = myGames();
    return games && games->supportMultiPkg(gameId) && isT559Game(gameId);
}

// Builds game/<id>/<name> for an ordinary game and game/<id>/<index>/<name> for one kept per
// package: with package "2" the install path of game 37 lies at game/37/2/InstallPath. Without a
// package, pkgIndex supplies the index; that call asks other models and may write PkgIndex, so
// don't call this inside m_store.locked.
QString RepositoryModel::packageKey(int gameId, const QString &name, const QString &package)
{
    if (!usesPackageForm(gameId))
        return gameKey(gameId, name);
    const QString index = package.isEmpty() ? pkgIndex(gameId) : package;
    // An empty index gives "game/<id>//<name>", which the store reads as the per-game key.
    return QStringLiteral("game/%1/%2/%3").arg(gameId).arg(index, name);
}

// Two ids belong in any case. Another id belongs only while T559Model names it as its download
// game, so the answer for it can change during a run, and the form of its keys with it.
bool RepositoryModel::isT559Game(int gameId) const
{
    if (gameId == 37 || gameId == 69)
        return true;
    const auto t559 = ModelProvider::getModel<T559Model>();
    return t559 && t559->GetGameDownloadGameId() == gameId;
}

// A stored index wins. Otherwise a T559 game gets the id at its recommended level, and other games
// get the package marked is_rec or else the first in the list. PkgIndex itself lies under the
// per-game key, because the package form would need the index in order to find the index.
QString RepositoryModel::pkgIndex(int gameId)
{
    const QString key = gameKey(gameId, QStringLiteral("PkgIndex"));
    const QString current = get<QString>(key, {});
    if (!current.isEmpty())
        return current;

    const auto games = myGames();
    if (isT559Game(gameId)) {
        const auto t559 = ModelProvider::getModel<T559Model>();
        const int level = t559 ? t559->GetRecommendLevel(false) : 0;
        const QStringList ids = games ? games->getMultiPkgIds(gameId) : QStringList();
        // The range test covers a level below zero as well as one past the list: with ids "1" and
        // "2", level 1 gives "2" and level 2 gives an empty index. An empty choice is stored too,
        // but it reads as no choice, so the next call tries again.
        const QString chosen = level >= 0 && level < ids.size() ? ids.at(level) : QString();
        set(key, chosen);
        return chosen;
    }
    const std::vector<MultiPkgInfo> packages
        = games ? games->getMultiPkgInfo(gameId) : std::vector<MultiPkgInfo>();
    for (const MultiPkgInfo &entry : packages) {
        if (entry.is_rec) {
            const QString chosen = QString::fromStdString(entry.pkg_index);
            set(key, chosen);
            return chosen;
        }
    }
    // This fallback isn't stored, unlike the choices above, so a package that is marked as
    // recommended later can still be picked by the next call. An empty list gives an empty index.
    return packages.empty() ? QString() : QString::fromStdString(packages.front().pkg_index);
}

void RepositoryModel::setPkgIndex(int gameId, const QString &package)
{
    set(gameKey(gameId, QStringLiteral("PkgIndex")), package);
}

// ---- setting/ ----

bool RepositoryModel::autoLogin() const
{
    return get("setting/autoLogin", false);
}

void RepositoryModel::setAutoLogin(bool on)
{
    set("setting/autoLogin", on);
}

// A failed write is only logged and isn't reported to the caller. The setting may then say on with
// no entry behind it, until the next call of autoRun copies the real state over it.
void RepositoryModel::writeAutostartEntry(const QString &program)
{
    if (const auto error = platform::writeAutostartEntry(program); error != QFileDevice::NoError)
        SPDLOG_WARN("autostart entry {} not written, error {}",
                    platform::autostartFilePath().toStdString(), static_cast<int>(error));
}

// The desktop entry decides, not the stored value: the entry can be switched off outside the
// client, so each call first copies its state into the store. This makes the getter a write, and
// code that reads setting/autoRun directly may see an older state.
bool RepositoryModel::autoRun()
{
    set("setting/autoRun", platform::desktopEntryActive(platform::autostartFilePath()));
    return guarded("setting/autoRun", false);
}

void RepositoryModel::setAutoRun(bool on)
{
    set("setting/autoRun", on);
    if (on)
        writeAutostartEntry(m_programFilePath);
    else
        QFile::remove(platform::autostartFilePath());
}

void RepositoryModel::setAutoRunPath(const QString &version)
{
    if (!autoRun())
        return;
    // The version names the folder of the program that runs at log-on, so it comes from the
    // update record only in its own shape.
    static const QRegularExpression fourNumbers(
        QRegularExpression::anchoredPattern(QStringLiteral("\\d+\\.\\d+\\.\\d+\\.\\d+")));
    if (!fourNumbers.match(version).hasMatch()) {
        SPDLOG_WARN("setAutoRunPath: ignored a folder name that is not a version: {}",
                    version.toStdString());
        return;
    }
    const QFileInfo program(m_programFilePath);
    // absolutePath drops the last part each time it is applied: first the program's file name,
    // then the version folder. completeBaseName further down cuts the last suffix, so launcher.bin
    // is entered as launcher.
    const QString folderAbove = QFileInfo(program.absolutePath()).absolutePath();
    set("setting/autoRun", true);
    writeAutostartEntry(
        QStringLiteral("%1/%2/%3").arg(folderAbove, version, program.completeBaseName()));
}

// The release mark counts by being there, whatever its value. Without it setting/homeEnum decides,
// where 1 means yes and other numbers no, and with neither key the answer is yes. So false needs a
// homeEnum other than 1 and no mark.
bool RepositoryModel::isChannelReleased() const
{
    return m_store.locked([](QSettings &s) {
        if (s.contains("setting/channel/release"))
            return true;
        if (s.contains("setting/homeEnum"))
            return s.value("setting/homeEnum").toInt() == 1;
        return true;
    });
}

void RepositoryModel::setChannelRelease()
{
    markOnce("setting/channel/release");
}

bool RepositoryModel::hasChannelTips() const
{
    return has("setting/channel/tips");
}

void RepositoryModel::setChannelTips()
{
    markOnce("setting/channel/tips");
}

std::string RepositoryModel::channelGameId() const
{
    return guarded<std::string>("setting/channel/gameid", "");
}

std::string RepositoryModel::channel() const
{
    return guarded<std::string>("setting/channel/channel", "platform");
}

// Takes what follows the first colon of the channel: "web:spring:2" gives "spring:2". Without a
// colon, as in the default "platform", the result is empty.
std::string RepositoryModel::subChannel() const
{
    const std::string text = channel();
    const auto colon = text.find(':');
    return colon == std::string::npos ? std::string() : text.substr(colon + 1);
}

bool RepositoryModel::hasChannelStartGame() const
{
    return has("setting/channel/startgame");
}

void RepositoryModel::setChannelStartgame()
{
    markOnce("setting/channel/startgame");
}

bool RepositoryModel::channelInnerUsage() const
{
    return guarded("setting/channel/innerUsage", false);
}

bool RepositoryModel::hasVskI18n() const
{
    return has("setting/Vsk/i18n");
}

void RepositoryModel::setVskI18n(const QString &code)
{
    set("setting/Vsk/i18n", code);
}

bool RepositoryModel::hasVarskI18n() const
{
    return has("setting/Varsk/i18n");
}

void RepositoryModel::setVarskI18n(const QString &code)
{
    set("setting/Varsk/i18n", code);
}

void RepositoryModel::setI18n(const QString &code)
{
    set("setting/i18n", code);
}

// The result says whether a time was read, and seconds is assigned only then, so the caller's own
// value survives a missing key or a text that isn't a number. The fallback passed to value isn't
// used, since the key was found under the same lock.
bool RepositoryModel::behaviorDownloadContinueForBehavior(int gameId, qint64 &seconds) const
{
    const QString key = behaviorKey("DownloadContinueForBehavior", gameId);
    return m_store.locked([&](QSettings &s) {
        if (!s.contains(key))
            return false;
        bool ok = false;
        const qint64 value = s.value(key, QDateTime::currentSecsSinceEpoch()).toLongLong(&ok);
        if (ok)
            seconds = value;
        return ok;
    });
}

void RepositoryModel::setBehaviorDownloadContinueForBehavior(int gameId, qint64 seconds)
{
    set(behaviorKey("DownloadContinueForBehavior", gameId), seconds);
}

void RepositoryModel::removeBehaviorDownloadContinueForBehavior(int gameId)
{
    erase(behaviorKey("DownloadContinueForBehavior", gameId));
}

int RepositoryModel::downloadPkgIndexForBehavior(int gameId) const
{
    return get(behaviorKey("DownloadPkgIndexForBehavior", gameId), 0);
}

void RepositoryModel::setBehaviorDownloadPkgIndexForBehavior(int gameId, int index)
{
    set(behaviorKey("DownloadPkgIndexForBehavior", gameId), index);
}

bool RepositoryModel::hasBehaviorDownloadStartForBehavior(int gameId) const
{
    return has(behaviorKey("DownloadStartForBehavior", gameId));
}

void RepositoryModel::setBehaviorDownloadStartForBehavior(int gameId, qint64 seconds)
{
    set(behaviorKey("DownloadStartForBehavior", gameId), seconds);
}

int RepositoryModel::currentScene() const
{
    return get("setting/CurrentScene", 0);
}

void RepositoryModel::setCurrentScene(int scene)
{
    set("setting/CurrentScene", scene);
}

std::string RepositoryModel::debugAllGameToNative() const
{
    return get<std::string>("setting/DebugAllGameToNative", "");
}

std::string RepositoryModel::debugWebViewDomain() const
{
    return get<std::string>("setting/DebugWebViewDomain", "");
}

QString RepositoryModel::defaultGamePath() const
{
    return guarded<QString>("setting/defaultGamePath", {});
}

void RepositoryModel::setDefaultGamePath(const QString &path)
{
    set("setting/defaultGamePath", path);
}

// Remembers the folder above the install, not the install itself: for /games/a that is /games.
void RepositoryModel::setDefaultGamePathFromInstall(const QString &installFolder)
{
    const QString parent = Util::parentPath(installFolder);
    SPDLOG_INFO("setDefaultGamePath {}", parent.toStdString());
    setDefaultGamePath(parent);
}

QString RepositoryModel::systemFolder() const
{
    return settings::systemFolder(m_store);
}

bool RepositoryModel::limitDownloadSpeed() const
{
    return get("setting/LimitDownloadSpeed", false);
}

// Writes and signals only on a real change. A missing key counts as false, so switching off a
// limit that was never set writes nothing. The signal goes out after the lock is released, so a
// slot connected directly can read the settings without the store being held.
void RepositoryModel::setLimitDownloadSpeed(bool on)
{
    const bool changed = m_store.locked([&](QSettings &s) {
        if (s.value("setting/LimitDownloadSpeed", false).toBool() == on)
            return false;
        s.setValue("setting/LimitDownloadSpeed", on);
        return true;
    });
    if (changed)
        emit sigLimitDownloadSpeedChanged();
}

int RepositoryModel::limitDownloadSpeedValue() const
{
    return get("setting/LimitDownloadSpeedValue", 4096);
}

// Unlike the switch above, this signals even when the rate is the same; only the write is skipped.
// A missing key counts as 4096, the getter's default, so the two numbers must be changed together.
// Otherwise a rate equal to the old default would be skipped here and read back as the new one.
void RepositoryModel::setLimitDownloadSpeedValue(int rate)
{
    m_store.locked([&](QSettings &s) {
        if (s.value("setting/LimitDownloadSpeedValue", 4096).toInt() != rate)
            s.setValue("setting/LimitDownloadSpeedValue", rate);
    });
    emit sigLimitDownloadSpeedChanged();
}

bool RepositoryModel::closeSetting() const
{
    return guarded("setting/close", false);
}

void RepositoryModel::setCloseSetting(bool quit)
{
    set("setting/close", quit);
}

void RepositoryModel::setFriendentry(bool folded)
{
    set("setting/friendentry", folded);
}

bool RepositoryModel::showPush() const
{
    return get("setting/showPush", false);
}

void RepositoryModel::setShowPush(bool on)
{
    set("setting/showPush", on);
}

bool RepositoryModel::storeShortcutCreated() const
{
    return get("setting/storeShortcutCreated", false);
}

void RepositoryModel::setStoreShortcutCreated(bool created)
{
    set("setting/storeShortcutCreated", created);
}

// Only the number 1 gives true, and a missing key reads as 0. The getter below reads the same key
// with -1 as its default, so its callers can tell a value never stored from a stored 0.
bool RepositoryModel::subChannelHideFunction() const
{
    return get("setting/subChannelHideFunction", 0) == 1;
}

int RepositoryModel::subChannelHideFunctionValue() const
{
    return guarded("setting/subChannelHideFunction", -1);
}

void RepositoryModel::setSubChannelHideFunction(int value)
{
    set("setting/subChannelHideFunction", value);
}

// ---- data/ ----

UserInfo RepositoryModel::tokenInfo() const
{
    return settings::decodeToken(get<QByteArray>("data/token", {}),
                                 ZG_ORIGIN("RepositoryModel::tokenInfo"));
}

// A token that can't be encoded leaves the stored one as it was; to drop it there is removeToken.
// The setters for the social data and the quick-access records follow the same rule.
void RepositoryModel::setTokenInfo(const UserInfo &user)
{
    if (const auto value = settings::encodeToken(user, ZG_ORIGIN("RepositoryModel::setTokenInfo")))
        set("data/token", *value);
}

// Tests the key alone, so true doesn't promise that tokenInfo can decode what is stored under it.
bool RepositoryModel::hasToken() const
{
    return has("data/token");
}

void RepositoryModel::removeToken()
{
    erase("data/token");
}

QString RepositoryModel::sdkuid() const
{
    return guarded<QString>("data/sdkuid", {});
}

void RepositoryModel::setSdkuid(const QString &uid)
{
    set("data/sdkuid", uid);
}

void RepositoryModel::removeSdkuid()
{
    erase("data/sdkuid");
}

SettingSocialData RepositoryModel::settingSocial() const
{
    return settings::decodeRecord<SettingSocialData>(get<QByteArray>("data/settingSocial", {}),
                                                     ZG_ORIGIN("RepositoryModel::settingSocial"));
}

void RepositoryModel::setSetingSocial(const SettingSocialData &social)
{
    if (const auto value
        = settings::encodeRecord(social, ZG_ORIGIN("RepositoryModel::setSetingSocial")))
        set("data/settingSocial", *value);
}

bool RepositoryModel::needUpgrade() const
{
    return guarded("data/needupgrade", false);
}

void RepositoryModel::removeNeedUpgrade()
{
    erase("data/needupgrade");
}

// ---- upgrade/ ----

void RepositoryModel::setUpgradeInstallerStatus()
{
    // Both values are kept as text, and one lock covers the pair, so a reader going through the
    // store can't see the new status beside an old error count.
    m_store.locked([](QSettings &s) {
        s.setValue("upgrade/installerStatus", QStringLiteral("2"));
        s.setValue("upgrade/installerErrorCount", QStringLiteral("0"));
    });
}

// With nothing stored, the version of the running client is the answer, while the previous,
// launcher and unzipped versions below default to an empty text.
QString RepositoryModel::upgradeInstallerVersion() const
{
    return get("upgrade/installerVersion", QString::fromLatin1(Util::clientVersion()));
}

void RepositoryModel::setUpgradeInstallerVersion(const QString &version)
{
    m_store.locked([&](QSettings &s) {
        s.setValue("upgrade/installerVersion", version);
        // QSettings otherwise writes at a moment of its own choosing. With sync the value is
        // pushed to disk at once, so it isn't lost if the client ends right after the call, and
        // another process reading the settings can find it. The previous and the unzipped version
        // are handled alike.
        s.sync();
    });
}

QString RepositoryModel::upgradeInstallerPreviousVersion() const
{
    return get<QString>("upgrade/installerPreviousVersion", {});
}

void RepositoryModel::setUpgradeInstallerPreviousVersion(const QString &version)
{
    m_store.locked([&](QSettings &s) {
        s.setValue("upgrade/installerPreviousVersion", version);
        s.sync();
    });
}

QString RepositoryModel::upgradeLauncherVersion() const
{
    return get<QString>("upgrade/launcherVersion", {});
}

void RepositoryModel::setUpgradeLauncherVersion(const QString &version)
{
    set("upgrade/launcherVersion", version);
}

QString RepositoryModel::upgradeUnzippedSilentVersion() const
{
    return get<QString>("upgrade/unzippedSilentVersion", {});
}

void RepositoryModel::setUpgradeUnzippedSilentVersion(const QString &version)
{
    m_store.locked([&](QSettings &s) {
        s.setValue("upgrade/unzippedSilentVersion", version);
        s.sync();
    });
}

// ---- window/ ----

QSize RepositoryModel::windowDefaultSize() const
{
    // A stored size wins. Otherwise the sums are 1299x751 for channel game 37 (1202+84+13 by
    // 730+21) and 1427x823 for other channels (1330+84+13 by 802+21). The channel's game id is
    // kept as text, hence toString before toInt; a missing one becomes 0 and gets the larger size.
    return m_store.locked([](QSettings &s) {
        if (s.contains("window/DefaultSize"))
            return s.value("window/DefaultSize").toSize();
        const bool t559Channel = s.value("setting/channel/gameid").toString().toInt() == 37;
        return t559Channel ? QSize(1202, 730) + QSize(84, 0) + QSize(13, 21)
                           : QSize(1330, 802) + QSize(84, 0) + QSize(13, 21);
    });
}

void RepositoryModel::setWindowDefaultSize(const QSize &size)
{
    set("window/DefaultSize", size);
}

// QSize(-1, -1) is an invalid size in Qt, so a caller can use isValid on the result to see that no
// size is stored.
QSize RepositoryModel::windowSizeChanged() const
{
    return guarded("window/SizeChanged", QSize(-1, -1));
}

void RepositoryModel::setWindowSizeChanged(const QSize &size)
{
    set("window/SizeChanged", size);
}

QSize RepositoryModel::windowViewerWindowSize() const
{
    return guarded("window/ViewerWindowSize", QSize(1200, 711));
}

void RepositoryModel::setWindowViewerWindowSize(const QSize &size)
{
    set("window/ViewerWindowSize", size);
}

// ---- thirdpartyaccount/ ----

bool RepositoryModel::loginUseOtherAccount(int gameId) const
{
    return guarded(thirdPartyKey(gameId, "LoginUseOtherAccount"), false);
}

void RepositoryModel::setLoginUseOtherAccount(int gameId, bool on)
{
    set(thirdPartyKey(gameId, "LoginUseOtherAccount"), on);
}

bool RepositoryModel::isQrCodeQuestionWindowDisplayed(int gameId) const
{
    return has(thirdPartyKey(gameId, "QrCodeQuestionWindowDisplayed"));
}

void RepositoryModel::setQrCodeQuestionWindowDisplayed(int gameId)
{
    set(thirdPartyKey(gameId, "QrCodeQuestionWindowDisplayed"), true);
}

// The key records that the tips were closed, so they are due for as long as it is missing. Only
// its presence is asked, which is why markOnce is enough for the setter.
bool RepositoryModel::needSwitchAccountTips(int gameId) const
{
    return !has(thirdPartyKey(gameId, "SwitchAccountTipsClosed"));
}

void RepositoryModel::setSwitchAccountTipsClosed(int gameId)
{
    markOnce(thirdPartyKey(gameId, "SwitchAccountTipsClosed"));
}

// ---- dlc/ ----

QString RepositoryModel::dlcInstallPath(int gameId, int dlcId) const
{
    return guarded<QString>(dlcKey(gameId, dlcId, "InstallPath"), {});
}

void RepositoryModel::setDlcInstallPath(int gameId, int dlcId, const QString &path)
{
    set(dlcKey(gameId, dlcId, "InstallPath"), path);
}

QString RepositoryModel::dlcVersionCode(int gameId, int dlcId) const
{
    return guarded<QString>(dlcKey(gameId, dlcId, "VersionCode"), {});
}

void RepositoryModel::setDlcVersionCode(int gameId, int dlcId, const QString &version)
{
    set(dlcKey(gameId, dlcId, "VersionCode"), version);
}

// The key ends at the DLC's id, so the removal takes the whole group, InstallPath and VersionCode
// together. The game's other DLCs and its own keys under game/ stay.
void RepositoryModel::removeDlc(int gameId, int dlcId)
{
    erase(QStringLiteral("dlc/%1/%2").arg(gameId).arg(dlcId));
}

// ---- without a key ----

QString RepositoryModel::language() const
{
    // The choice is made once for this object, and call_once lets threads that ask at the same
    // moment wait until m_language is filled. A later setI18n is stored but no longer changes what
    // this object returns.
    std::call_once(m_languageRead, [this] {
        // The code names a translation file and a web path: only a language the client ships
        // is taken.
        const QString chosen = guarded<QString>("setting/i18n", {});
        if (catalogueHas(chosen)) {
            m_language = chosen;
            return;
        }
        // An empty code just means that no language has been stored, so only an unknown one is
        // worth a warning. Both end up with zh_Hans.
        if (!chosen.isEmpty())
            SPDLOG_WARN("[i18n] the client has no catalogue for the stored language \"{}\", "
                        "zh_Hans is used",
                        chosen.toStdString());
        m_language = QStringLiteral("zh_Hans");
    });
    return m_language;
}

QString RepositoryModel::locale() const
{
    return QStringLiteral("zh-CN");
}

// Comes to 1299x751 whatever is stored and whichever channel is set, whereas windowDefaultSize
// takes both into account.
QSize RepositoryModel::defaultWindowSize() const
{
    return QSize(1202, 730) + QSize(84, 0) + QSize(13, 21);
}

// The static is filled on first use and shared by all objects of the class, so each call in one
// run gives the same id. newUuid makes a fresh one on each call.
std::string RepositoryModel::processUuid() const
{
    static const std::string uuid = newUuid();
    return uuid;
}

std::string RepositoryModel::newUuid() const
{
    // Qt writes the id in lower-case hex, so toUpper is needed for the upper-case form. Without
    // the braces it is 36 characters long, dashes included.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// ---- places outside the store ----

bool RepositoryModel::hasVarskBillcode() const
{
    return RegistryKey(RegistryHive::CurrentUser, kFingerprintKey).contains("billcode");
}

// Keeps the channel that was recorded first: once billcode exists, later calls leave it alone even
// if the stored channel has changed since. With no channel in the store the word "platform" is
// recorded.
void RepositoryModel::setVarskBillcode()
{
    RegistryKey key(RegistryHive::CurrentUser, kFingerprintKey);
    if (!key.contains("billcode"))
        key.setString("billcode", QString::fromStdString(channel()));
}

std::string RepositoryModel::varskDevice() const
{
    const QString encoded
        = RegistryKey(RegistryHive::CurrentUser, kFingerprintKey).string("device");
    return QByteArray::fromBase64(encoded.toLatin1()).toStdString();
}

// Base64 carries arbitrary bytes, zero bytes included, through a registry string, and varskDevice
// turns it back. The Latin-1 steps lose nothing because Base64 consists of ASCII characters alone.
void RepositoryModel::setVarskDevice(const std::string &device)
{
    RegistryKey(RegistryHive::CurrentUser, kFingerprintKey)
        .setString("device", QString::fromLatin1(QByteArray::fromStdString(device).toBase64()));
}

// Read from the machine-wide hive, unlike the fingerprint values above, which belong to the
// current user. This model writes neither guid nor udid.
QString RepositoryModel::guid() const
{
    return RegistryKey(RegistryHive::LocalMachine, kDeviceIdKey).string("guid");
}

QString RepositoryModel::udid() const
{
    return RegistryKey(RegistryHive::LocalMachine, kDeviceIdKey).string("udid");
}

QString RepositoryModel::installDate() const
{
    return RegistryKey(RegistryHive::LocalMachine, RegTool::kUninstallKey).string("InstallDate");
}

QString RepositoryModel::systemProductName() const
{
    // The kernel ends this text with a newline, which trimmed takes off. Where the file is missing
    // or can't be opened, the result is an empty string.
    QFile file(QString::fromLatin1(kProductNameFile));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

// The executable's path serves as the name of the registry value, so removeGpuPreference has to be
// given the same path to find it again.
void RepositoryModel::setGpuPreference(const QString &executablePath, const QString &value)
{
    RegistryKey(RegistryHive::CurrentUser, kGpuPreferencesKey).setString(executablePath, value);
}

void RepositoryModel::removeGpuPreference(const QString &executablePath)
{
    RegistryKey(RegistryHive::CurrentUser, kGpuPreferencesKey).remove(executablePath);
}

// ---- game/: install location, version and identity ----

QString RepositoryModel::installPath(int gameId, const QString &package)
{
    return get<QString>(packageKey(gameId, QStringLiteral("InstallPath"), package), {});
}

// Stores the path twice: InstallPath gets the normalised form, under the package key if the game
// has one, and LastInstallPath gets the path as it was given, under the per-game key. One lock
// covers both, so a reader of the store can't see one without the other.
void RepositoryModel::setInstallPath(int gameId, const QString &path, const QString &package)
{
    const QString key = packageKey(gameId, QStringLiteral("InstallPath"), package);
    const QString normalised = QString::fromStdWString(
        Util::trimPathComponents(Util::toStdWString(QDir::fromNativeSeparators(path))));
    m_store.locked([&](QSettings &s) {
        s.setValue(key, normalised);
        s.setValue(gameKey(gameId, QStringLiteral("LastInstallPath")), path);
    });
}

// Stores an empty path instead of erasing the key. LastInstallPath isn't touched, so the former
// place of the game can still be looked up.
void RepositoryModel::clearInstallPath(int gameId)
{
    set(packageKey(gameId, QStringLiteral("InstallPath")), QString());
}

// Rewrites the stored paths of one game and its DLCs from one root to another and returns how many
// values changed; no file is moved. From /games/a to /mnt/a, the value /games/a/bin/run becomes
// /mnt/a/bin/run. Package keys are covered too, since only the start of each key is compared. An
// empty root on either side ends the call with 0.
int RepositoryModel::relocateGamePaths(int gameId, const QString &from, const QString &to)
{
    const QString oldRoot = QDir::cleanPath(from);
    const QString newRoot = QDir::cleanPath(to);
    if (oldRoot.isEmpty() || newRoot.isEmpty())
        return 0;
    // The slash at the end matters: without it, game 1 would also take in the keys of game 13.
    const QString gamePrefix = QStringLiteral("game/%1/").arg(gameId);
    const QString dlcPrefix = QStringLiteral("dlc/%1/").arg(gameId);
    return m_store.locked([&](QSettings &s) {
        int rewritten = 0;
        // allKeys returns a list of its own, so writing values inside the loop doesn't disturb the
        // walk.
        for (const QString &key : s.allKeys()) {
            if (!key.startsWith(gamePrefix) && !key.startsWith(dlcPrefix))
                continue;
            const QVariant value = s.value(key);
            // Values held as flags, numbers or byte arrays are not paths and are passed over, so
            // their types stay as they are.
            if (value.type() != QVariant::String)
                continue;
            const QString path = QDir::cleanPath(value.toString());
            // Comparing with the slash added makes the match end at a folder boundary: with
            // /games/a as the old root, /games/a/data is rewritten and /games/ab is left alone.
            // The root itself has no slash after it and needs the test for equality.
            if (path != oldRoot && !path.startsWith(oldRoot + QLatin1Char('/')))
                continue;
            s.setValue(key, newRoot + path.mid(oldRoot.size()));
            ++rewritten;
        }
        return rewritten;
    });
}

QString RepositoryModel::installPathEx(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("InstallPathEx")), {});
}

void RepositoryModel::setInstallPathEx(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("InstallPathEx")), path);
}

// Only the presence of the key counts. setInstallerFlag stores false under it, and this still
// answers true, so reading the value instead would turn the meaning round.
bool RepositoryModel::hasInstallerFlag(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("InstallerFlag")));
}

void RepositoryModel::setInstallerFlag(int gameId)
{
    set(gameKey(gameId, QStringLiteral("InstallerFlag")), false);
}

QString RepositoryModel::lastInstallPath(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("LastInstallPath")), {});
}

void RepositoryModel::setLastInstallPath(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("LastInstallPath")), path);
}

// This read can change the store: unless the game is one that keeps its version without a folder,
// the call goes on to checkedVersionCode, which may clear the version. gameVersionCode is the
// plain read without that effect.
QString RepositoryModel::versionCode(int gameId, const std::string &package)
{
    const QString key
        = packageKey(gameId, QStringLiteral("VersionCode"), QString::fromStdString(package));
    // With no version stored there is nothing to check, so the disk isn't touched and no key is
    // removed.
    if (!has(key))
        return {};
    if (keepsVersionWithoutFolder(gameId))
        return get<QString>(key, {});
    return checkedVersionCode(gameId);
}

QString RepositoryModel::gameVersionCode(int gameId, const std::string &package)
{
    return get<QString>(
        packageKey(gameId, QStringLiteral("VersionCode"), QString::fromStdString(package)), {});
}

// Gives the version only when the install can be vouched for. An empty result has several causes:
// no install path, a folder out of reach for now, or an install that has just been cleared. A
// caller mustn't take empty to mean that the stored version is gone.
QString RepositoryModel::checkedVersionCode(int gameId)
{
    // The keys and the game's kind come from other models, which are never asked under the lock.
    const QString pathKey = packageKey(gameId, QStringLiteral("InstallPath"));
    const QString key = packageKey(gameId, QStringLiteral("VersionCode"));
    const auto games = myGames();
    const bool emulatorGame = games && games->getAppType(gameId);

    // The folder is looked at and the version cleared under one lock, so that an install that
    // writes its files and then its version never loses the version it has just written.
    return m_store.locked([&](QSettings &s) {
        const QString folder = s.value(pathKey).toString();
        if (folder.isEmpty())
            return QString();
        // For an emulator game the stored version is taken as it stands, without a look at the
        // disk. For the others the path must be a folder with something in it; a plain file at
        // that place doesn't count.
        if (emulatorGame || (QFileInfo(folder).isDir() && !isEmptyFolder(folder)))
            return s.value(key).toString();

        // The folder is gone or empty. When its parent is missing or empty too, the drive or
        // share that holds the game is most likely absent for now: keep the install.
        const QString parent = Util::parentPath(QDir::cleanPath(folder));
        // For /mnt/disk/a with /mnt/disk empty, the version stays stored and only the result is
        // empty. If /games/a is gone while /games still holds other things, the drive is there and
        // the game isn't, and the lines below clear it.
        if (!QFileInfo(parent).isDir() || isEmptyFolder(parent))
            return QString();
        // The install path isn't among the removed keys, so it can still be read after the version
        // is gone. Progress, pending update and target DLCs go with the version because they
        // describe an install that no longer exists.
        s.remove(key);
        s.remove(gameKey(gameId, QStringLiteral("LastDownloadProgress")));
        s.remove(gameKey(gameId, QStringLiteral("UpdateVersionCode")));
        s.remove(gameKey(gameId, QStringLiteral("targetDlcs")));
        s.sync();
        return QString();
    });
}

// Looks at the text and not just at the key, so a version stored as an empty string counts as
// none. The install folder isn't looked at.
bool RepositoryModel::hasVersionCode(int gameId) const
{
    return !get<QString>(gameKey(gameId, QStringLiteral("VersionCode")), {}).isEmpty();
}

// Writes for the package that pkgIndex chooses. The getters can be asked about another package,
// but this setter can't be pointed at one, so the index has to be set first.
void RepositoryModel::setVersionCode(int gameId, const QString &version)
{
    set(packageKey(gameId, QStringLiteral("VersionCode")), version);
}

QString RepositoryModel::downloadVersionCode(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("DownloadVersionCode")), {});
}

void RepositoryModel::setDownloadVersionCode(int gameId, const QString &version)
{
    set(gameKey(gameId, QStringLiteral("DownloadVersionCode")), version);
}

void RepositoryModel::removeDownloadVersionCode(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("DownloadVersionCode")));
}

QString RepositoryModel::updateVersionCode(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("UpdateVersionCode")), {});
}

void RepositoryModel::setUpdateVersionCode(int gameId, const QString &version)
{
    set(gameKey(gameId, QStringLiteral("UpdateVersionCode")), version);
}

void RepositoryModel::removeUpdateVersionCode(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("UpdateVersionCode")));
}

QString RepositoryModel::originVersion(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("OriginVersion")), {});
}

void RepositoryModel::setOriginVersion(int gameId, const QString &version)
{
    set(gameKey(gameId, QStringLiteral("OriginVersion")), version);
}

QString RepositoryModel::jointDesc(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("JointDesc")), {});
}

void RepositoryModel::setJointDesc(int gameId, const QString &description)
{
    set(gameKey(gameId, QStringLiteral("JointDesc")), description);
}

int RepositoryModel::appContentId(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("AppContentId")), 0);
}

void RepositoryModel::setAppContentId(int gameId, int contentId)
{
    set(gameKey(gameId, QStringLiteral("AppContentId")), contentId);
}

std::string RepositoryModel::grayScaleTags(int gameId) const
{
    return get<std::string>(gameKey(gameId, QStringLiteral("GrayScaleTags")), "");
}

void RepositoryModel::setGrayScaleTags(int gameId, const std::string &tags)
{
    set(gameKey(gameId, QStringLiteral("GrayScaleTags")), QString::fromStdString(tags));
}

// Undoes the Base64 and UTF-8 steps of setGameInfo. A missing record and a stored empty one both
// give an empty string; hasGameInfo tells them apart.
QString RepositoryModel::gameInfo(int gameId) const
{
    return QString::fromUtf8(
        QByteArray::fromBase64(get<QByteArray>(gameKey(gameId, QStringLiteral("GameInfo")), {})));
}

void RepositoryModel::setGameInfo(int gameId, const QString &record)
{
    set(gameKey(gameId, QStringLiteral("GameInfo")), record.toUtf8().toBase64());
}

bool RepositoryModel::hasGameInfo(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("GameInfo")));
}

void RepositoryModel::removeGameInfo(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("GameInfo")));
}

void RepositoryModel::setDisplayName(int gameId, const QString &name)
{
    set(gameKey(gameId, QStringLiteral("DisplayName")), name);
}

void RepositoryModel::removeDisplayName(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("DisplayName")));
}

QString RepositoryModel::uninstallPath(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("UninstallPath")), {});
}

void RepositoryModel::setUninstallPath(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("UninstallPath")), path);
}

QString RepositoryModel::uninstParams(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("UninstParams")), {});
}

void RepositoryModel::setUninstParams(int gameId, const QString &params)
{
    set(gameKey(gameId, QStringLiteral("UninstParams")), params);
}

void RepositoryModel::setUninstallProcessName(int gameId, const QString &name)
{
    set(gameKey(gameId, QStringLiteral("UninstallProcessName")), name);
}

QString RepositoryModel::shortcutPath(int gameId) const
{
    return guarded<QString>(gameKey(gameId, QStringLiteral("ShortcutPath")), {});
}

void RepositoryModel::setShortcutPath(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("ShortcutPath")), path);
}

QString RepositoryModel::startMenuPath(int gameId) const
{
    return guarded<QString>(gameKey(gameId, QStringLiteral("startMenuPath")), {});
}

void RepositoryModel::setStartMenuPath(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("startMenuPath")), path);
}

// ---- game/: download, update and repair state ----

bool RepositoryModel::hasHalfDownloadFlag(int gameId, const QString &package)
{
    // The flag is the key itself: setHalfDownloadFlag stores the engine number under it, and 0
    // counts as set too. For a game kept per package, an empty package argument means the one
    // pkgIndex chooses. The verify and repair flags below are read in the same way.
    return has(packageKey(gameId, QStringLiteral("HalfDownloadFlag"), package));
}

void RepositoryModel::setHalfDownloadFlag(int gameId, int engine)
{
    set(packageKey(gameId, QStringLiteral("HalfDownloadFlag")), engine);
}

bool RepositoryModel::hasHalfDownloadVerifyFlag(int gameId, const QString &package)
{
    return has(packageKey(gameId, QStringLiteral("HalfDownloadVerifyFlag"), package));
}

void RepositoryModel::setHalfDownloadVerifyFlag(int gameId, int value)
{
    set(packageKey(gameId, QStringLiteral("HalfDownloadVerifyFlag")), value);
}

// Both keys are built before the lock because packageKey may ask other models. Removing them under
// one lock keeps a reader of the store from seeing the verify flag after the download flag has
// gone.
void RepositoryModel::removeHalfDownloadFlags(int gameId)
{
    const QString download = packageKey(gameId, QStringLiteral("HalfDownloadFlag"));
    const QString verify = packageKey(gameId, QStringLiteral("HalfDownloadVerifyFlag"));
    m_store.locked([&](QSettings &s) {
        s.remove(download);
        s.remove(verify);
    });
}

bool RepositoryModel::hasHalfRepairFlag(int gameId, const QString &package)
{
    return has(packageKey(gameId, QStringLiteral("HalfRepairFlag"), package));
}

void RepositoryModel::setHalfRepairFlag(int gameId, int value)
{
    set(packageKey(gameId, QStringLiteral("HalfRepairFlag")), value);
}

void RepositoryModel::removeHalfRepairFlag(int gameId)
{
    erase(packageKey(gameId, QStringLiteral("HalfRepairFlag")));
}

// -1 means that no progress is stored, which keeps a download that stopped at 0 percent apart from
// one that never reported any.
int RepositoryModel::lastDownloadProgress(int gameId)
{
    return get(packageKey(gameId, QStringLiteral("LastDownloadProgress")), -1);
}

void RepositoryModel::setLastDownloadProgress(int gameId, int percent)
{
    set(packageKey(gameId, QStringLiteral("LastDownloadProgress")), percent);
}

QString RepositoryModel::lastDownloadProgressDesc(int gameId)
{
    return get<QString>(packageKey(gameId, QStringLiteral("LastDownloadProgressDesc")), {});
}

void RepositoryModel::setLastDownloadProgressDesc(int gameId, const QString &text)
{
    set(packageKey(gameId, QStringLiteral("LastDownloadProgressDesc")), text);
}

void RepositoryModel::setLastDownloadType(int gameId, int engine)
{
    set(packageKey(gameId, QStringLiteral("LastDownloadType")), engine);
}

qint64 RepositoryModel::downloadTime(int gameId)
{
    return get<qint64>(packageKey(gameId, QStringLiteral("downloadTime")), 0);
}

void RepositoryModel::setDownloadTime(int gameId, qint64 seconds)
{
    set(packageKey(gameId, QStringLiteral("downloadTime")), seconds);
}

bool RepositoryModel::updateFlag(int gameId)
{
    return get(packageKey(gameId, QStringLiteral("UpdateFlag")), false);
}

void RepositoryModel::setUpdateFlag(int gameId, bool on)
{
    set(packageKey(gameId, QStringLiteral("UpdateFlag")), on);
}

bool RepositoryModel::updateOnceFlag(int gameId)
{
    return get(packageKey(gameId, QStringLiteral("UpdateOnceFlag")), false);
}

void RepositoryModel::setUpdateOnceFlag(int gameId)
{
    set(packageKey(gameId, QStringLiteral("UpdateOnceFlag")), true);
}

bool RepositoryModel::forceAria2cDownloadType(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("ForceAria2cDownloadType")), false);
}

// Off is written only over a key that is already there. A game for which this was never switched
// on gets no key, and the getter's default answers false for it anyway.
void RepositoryModel::setForceAria2cDownloadType(int gameId, bool on)
{
    const QString key = gameKey(gameId, QStringLiteral("ForceAria2cDownloadType"));
    m_store.locked([&](QSettings &s) {
        if (on || s.contains(key))
            s.setValue(key, on);
    });
}

bool RepositoryModel::uninstallFlag(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("UninstallFlag")), false);
}

void RepositoryModel::setUninstallFlag(int gameId)
{
    set(gameKey(gameId, QStringLiteral("UninstallFlag")), true);
}

void RepositoryModel::removeUninstallFlag(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("UninstallFlag")));
}

// -1 is the answer when no state is stored. hasGameCrashRepairState asks for the key instead, so
// it doesn't depend on which numbers are used as states.
int RepositoryModel::gameCrashRepairState(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("GameCrashRepairState")), -1);
}

void RepositoryModel::setGameCrashRepairState(int gameId, int state)
{
    set(gameKey(gameId, QStringLiteral("GameCrashRepairState")), state);
}

bool RepositoryModel::hasGameCrashRepairState(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("GameCrashRepairState")));
}

void RepositoryModel::removeGameCrashRepairState(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("GameCrashRepairState")));
}

// Puts the package form together itself, without asking usesPackageForm or pkgIndex, so the
// package passed in is used as it is, whatever kind of game it is.
void RepositoryModel::removeCrashFlag(int gameId, const std::string &package)
{
    erase(QStringLiteral("game/%1/%2/CrashFlag").arg(gameId).arg(QString::fromStdString(package)));
}

// ---- game/: start-up and running processes ----

QString RepositoryModel::startupPath(int gameId) const
{
    return guarded<QString>(gameKey(gameId, QStringLiteral("StartupPath")), {});
}

void RepositoryModel::setStartupPath(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("StartupPath")), path);
}

QString RepositoryModel::startupPathEx(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("StartupPathEx")), {});
}

void RepositoryModel::setStartupPathEx(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("StartupPathEx")), path);
}

QString RepositoryModel::startupParams(int gameId) const
{
    return guarded<QString>(gameKey(gameId, QStringLiteral("StartupParams")), {});
}

void RepositoryModel::setStartupParams(int gameId, const QString &params)
{
    set(gameKey(gameId, QStringLiteral("StartupParams")), params);
}

QString RepositoryModel::workingDirectory(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("WorkingDirectory")), {});
}

void RepositoryModel::setWorkingDirectory(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("WorkingDirectory")), path);
}

bool RepositoryModel::hasWorkingDirectory(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("WorkingDirectory")));
}

QString RepositoryModel::greyStartupPath(int gameId) const
{
    return guarded<QString>(gameKey(gameId, QStringLiteral("GreyStartupPath")), {});
}

void RepositoryModel::setGreyStartupPath(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("GreyStartupPath")), path);
}

QString RepositoryModel::greyWorkingDirectory(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("GreyWorkingDirectory")), {});
}

void RepositoryModel::setGreyWorkingDirectory(int gameId, const QString &path)
{
    set(gameKey(gameId, QStringLiteral("GreyWorkingDirectory")), path);
}

bool RepositoryModel::optionStartupParam(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("OptionStartupParam")), false);
}

void RepositoryModel::setOptionStartupParam(int gameId, bool on)
{
    set(gameKey(gameId, QStringLiteral("OptionStartupParam")), on);
}

int RepositoryModel::dxType(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("dxType")), 0);
}

void RepositoryModel::setDxType(int gameId, int type)
{
    set(gameKey(gameId, QStringLiteral("dxType")), type);
}

// A missing key means on here, while useDlss below starts as off. A game without either key
// therefore has DX11 and no DLSS.
bool RepositoryModel::useDx11(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("DX11")), true);
}

void RepositoryModel::setUseDx11(int gameId, bool on)
{
    set(gameKey(gameId, QStringLiteral("DX11")), on);
}

bool RepositoryModel::useDlss(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("DLSS")), false);
}

void RepositoryModel::setUseDlss(int gameId, bool on)
{
    set(gameKey(gameId, QStringLiteral("DLSS")), on);
}

QString RepositoryModel::runningProcessName(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("RunningProcessName")), {});
}

void RepositoryModel::setRunningProcessName(int gameId, const QString &name)
{
    set(gameKey(gameId, QStringLiteral("RunningProcessName")), name);
}

QString RepositoryModel::runningProcessPaths(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("running_process_paths")), {});
}

void RepositoryModel::setRunningProcessPaths(int gameId, const QString &names)
{
    set(gameKey(gameId, QStringLiteral("running_process_paths")), names);
}

QString RepositoryModel::runningPids(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("RunningPids")), {});
}

void RepositoryModel::setRunningPids(int gameId, const QString &pids)
{
    set(gameKey(gameId, QStringLiteral("RunningPids")), pids);
}

void RepositoryModel::removeRunningPids(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("RunningPids")));
}

// The name can mislead: the result is false before setFirstStart has been called for the game and
// true after it.
bool RepositoryModel::firstStart(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("firstStart")), false);
}

void RepositoryModel::setFirstStart(int gameId)
{
    set(gameKey(gameId, QStringLiteral("firstStart")), true);
}

// Adds one to the stored count, whatever the word set suggests. Reading and writing under one lock
// keeps two crashes reported at the same time from being counted as one.
void RepositoryModel::setGameRunCrashedCount(int gameId)
{
    const QString key = gameKey(gameId, QStringLiteral("GameRunCrashedCount"));
    m_store.locked([&](QSettings &s) { s.setValue(key, s.value(key, 0).toInt() + 1); });
}

// With the limit at 3, counts of 0, 1 and 2 give true and the third crash turns the answer to
// false. A game without a count stands at 0.
bool RepositoryModel::isGameRunCrashedCountBelowLimit(int gameId) const
{
    return guarded(gameKey(gameId, QStringLiteral("GameRunCrashedCount")), 0) < kCrashedRunsLimit;
}

bool RepositoryModel::autoRunAfterDownload(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("AutoRunAfterDownload")), false);
}

void RepositoryModel::setAutoRunAfterDownload(int gameId, bool on)
{
    set(gameKey(gameId, QStringLiteral("AutoRunAfterDownload")), on);
}

bool RepositoryModel::hasAutoRunAfterDownload(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("AutoRunAfterDownload")));
}

QString RepositoryModel::launchChannel(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("launchChannel")), {});
}

void RepositoryModel::setLaunchChannel(int gameId, const QString &channel)
{
    set(gameKey(gameId, QStringLiteral("launchChannel")), channel);
}

bool RepositoryModel::hasLaunchChannel(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("launchChannel")));
}

void RepositoryModel::removeLaunchChannel(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("launchChannel")));
}

// ---- game/: DLCs ----

std::string RepositoryModel::dlcs(int gameId) const
{
    return get<std::string>(gameKey(gameId, QStringLiteral("dlcs")), "");
}

void RepositoryModel::setDlcs(int gameId, const std::string &dlcs)
{
    set(gameKey(gameId, QStringLiteral("dlcs")), QString::fromStdString(dlcs));
}

void RepositoryModel::removeDlcs(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("dlcs")));
}

std::string RepositoryModel::targetDlcs(int gameId) const
{
    return get<std::string>(gameKey(gameId, QStringLiteral("targetDlcs")), "");
}

void RepositoryModel::setTargetDlcs(int gameId, const std::string &dlcs)
{
    set(gameKey(gameId, QStringLiteral("targetDlcs")), QString::fromStdString(dlcs));
}

void RepositoryModel::removeTargetDlcs(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("targetDlcs")));
}

QString RepositoryModel::dlcOptionId(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("DlcOptionId")), {});
}

void RepositoryModel::setDlcOptionId(int gameId, const QString &optionId)
{
    set(gameKey(gameId, QStringLiteral("DlcOptionId")), optionId);
}

std::vector<std::string> RepositoryModel::menuDlcOptionIds(int gameId) const
{
    const QString text = get<QString>(gameKey(gameId, QStringLiteral("menuDlcOptionIds")), {});
    std::vector<std::string> ids;
    // split turns an empty text into one empty part, so without this return nothing stored would
    // come back as a list with one empty id.
    if (text.isEmpty())
        return ids;
    for (const QString &part : text.split(QLatin1Char(',')))
        ids.push_back(part.toStdString());
    return ids;
}

// Joins the ids with commas, "4" and "9" becoming "4,9", and menuDlcOptionIds splits at the same
// sign, so an id mustn't contain a comma. An empty list isn't written: the ids stored before stay
// in place.
void RepositoryModel::setMenuDlcOptionIds(int gameId, const std::vector<std::string> &ids)
{
    if (ids.empty())
        return;
    QStringList parts;
    for (const std::string &id : ids)
        parts << QString::fromStdString(id);
    set(gameKey(gameId, QStringLiteral("menuDlcOptionIds")), parts.join(QLatin1Char(',')));
}

bool RepositoryModel::hasShowDlcOption(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("hasShowDlcOption")), false);
}

void RepositoryModel::setHasShowDlcOption(int gameId, bool shown)
{
    set(gameKey(gameId, QStringLiteral("hasShowDlcOption")), shown);
}

// ---- game/: tips, player choices and page state ----

bool RepositoryModel::audioMute(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("AudioMute")), false);
}

void RepositoryModel::setAudioMute(int gameId, bool mute)
{
    set(gameKey(gameId, QStringLiteral("AudioMute")), mute);
}

// The setter stores an empty text, so only the presence of the key says anything. The CPU warning
// below works the same way and can also be taken back with its remove method.
bool RepositoryModel::hasDownloadTips(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("DownloadTips")));
}

void RepositoryModel::setDownloadTips(int gameId)
{
    set(gameKey(gameId, QStringLiteral("DownloadTips")), QString());
}

bool RepositoryModel::hasGameNoCPUWarning(int gameId) const
{
    return has(gameKey(gameId, QStringLiteral("GameNoCPUWarning")));
}

void RepositoryModel::setGameNoCPUWarning(int gameId)
{
    set(gameKey(gameId, QStringLiteral("GameNoCPUWarning")), QString());
}

void RepositoryModel::removeGameNoCPUWarning(int gameId)
{
    erase(gameKey(gameId, QStringLiteral("GameNoCPUWarning")));
}

// Sets the flag and returns whether it was there before: false on the first call for a game, true
// from then on. Test and write are one step under the lock, so of several callers arriving
// together just one gets false.
bool RepositoryModel::setParticularFlag(int gameId)
{
    const QString key = gameKey(gameId, QStringLiteral("ParticularFlag"));
    return m_store.locked([&](QSettings &s) {
        if (s.contains(key))
            return true;
        s.setValue(key, true);
        return false;
    });
}

// Reads what setT8UpgradeNoMoreTips writes; tf in this name and T8 in the key refer to one and the
// same setting.
bool RepositoryModel::tfUpgradeNoMoreTips(int gameId) const
{
    return guarded(gameKey(gameId, QStringLiteral("T8UpgradeNoMoreTips")), false);
}

void RepositoryModel::setT8UpgradeNoMoreTips(int gameId)
{
    set(gameKey(gameId, QStringLiteral("T8UpgradeNoMoreTips")), true);
}

QString RepositoryModel::lastRemindTipsShow(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("LastRemindTipsShow")), {});
}

void RepositoryModel::setLastRemindTipsShow(int gameId, const QString &reminder)
{
    set(gameKey(gameId, QStringLiteral("LastRemindTipsShow")), reminder);
}

// A missing key and a value that isn't a whole number both give 0, so the caller gets a number in
// any case and can't tell the two apart.
qint64 RepositoryModel::lastTimestamp(int gameId) const
{
    const QString key = gameKey(gameId, QStringLiteral("LastTimestamp"));
    return m_store.locked([&](QSettings &s) {
        bool ok = false;
        const qint64 seconds = s.contains(key) ? s.value(key).toLongLong(&ok) : 0;
        return ok ? seconds : 0;
    });
}

void RepositoryModel::setLastTimestamp(int gameId, qint64 seconds)
{
    set(gameKey(gameId, QStringLiteral("LastTimestamp")), seconds);
}

bool RepositoryModel::firstPurchaseMarker(int gameId) const
{
    return guarded(gameKey(gameId, QStringLiteral("firstPurchaseMarker")), false);
}

void RepositoryModel::setFirstPurchaseMarker(int gameId)
{
    set(gameKey(gameId, QStringLiteral("firstPurchaseMarker")), true);
}

QString RepositoryModel::implementedRules(int gameId) const
{
    return get<QString>(gameKey(gameId, QStringLiteral("implementedRules")), {});
}

// Appends the id and a bar, so rule 3 followed by rule 12 gives "3|12|". An id that is already
// listed is added once more. The rule comes first and the game second, unlike in the setters
// around it, and as both are int the compiler won't notice a swap.
void RepositoryModel::setImplementedRules(int ruleId, int gameId)
{
    const QString key = gameKey(gameId, QStringLiteral("implementedRules"));
    m_store.locked([&](QSettings &s) {
        s.setValue(key,
                   s.value(key, QString()).toString() + QString::number(ruleId) + QLatin1Char('|'));
    });
}

QuickAccessList RepositoryModel::quickAccess(int gameId) const
{
    return settings::decodeRecord<QuickAccessList>(
        get<QByteArray>(gameKey(gameId, QStringLiteral("QuickAccess")), {}),
        ZG_ORIGIN("RepositoryModel::quickAccess"));
}

void RepositoryModel::setQuickAccess(int gameId, const QuickAccessList &list)
{
    if (const auto value
        = settings::encodeRecord(list, ZG_ORIGIN("RepositoryModel::setQuickAccess")))
        set(gameKey(gameId, QStringLiteral("QuickAccess")), *value);
}

QuickAccessTip RepositoryModel::quickAccessTip(int gameId) const
{
    return settings::decodeRecord<QuickAccessTip>(
        get<QByteArray>(gameKey(gameId, QStringLiteral("QuickAccessTip")), {}),
        ZG_ORIGIN("RepositoryModel::quickAccessTip"));
}

void RepositoryModel::setQuickAccessTip(int gameId, const QuickAccessTip &tip)
{
    if (const auto value
        = settings::encodeRecord(tip, ZG_ORIGIN("RepositoryModel::setQuickAccessTip")))
        set(gameKey(gameId, QStringLiteral("QuickAccessTip")), *value);
}

// ---- emulator games ----

bool RepositoryModel::isNuboGame(int gameId) const
{
    return get(gameKey(gameId, QStringLiteral("isNuboGame")), false);
}

void RepositoryModel::setIsNuboGame(int gameId)
{
    set(gameKey(gameId, QStringLiteral("isNuboGame")), true);
}

// Kept once, under the emulator's own game id 101, while isNuboGame is kept with each game.
bool RepositoryModel::isNuboInstalled() const
{
    return get(gameKey(kNuboGameId, QStringLiteral("NuboInstalled")), false);
}

void RepositoryModel::setNuboInstalled(bool installed)
{
    set(gameKey(kNuboGameId, QStringLiteral("NuboInstalled")), installed);
}

void RepositoryModel::setNuboPkgName(int gameId, const QString &name)
{
    set(gameKey(gameId, QStringLiteral("NuboPkgName")), name);
}

// ---- global game keys ----

int RepositoryModel::lastGameId() const
{
    return guarded("game/lastGameId", 0);
}

// The games that isV63Game accepts are all recorded as 1, so lastGameId gives 1 for them and not
// the id that was passed in.
void RepositoryModel::setLastGameId(int gameId)
{
    set("game/lastGameId", isV63Game(gameId) ? 1 : gameId);
}

bool RepositoryModel::needLaunchChannelCheck() const
{
    return get("game/NeedLaunchChannelCheck", false);
}

void RepositoryModel::setNeedLaunchChannelCheck(bool due)
{
    set("game/NeedLaunchChannelCheck", due);
}

int RepositoryModel::v63CurrentVolume() const
{
    return get("game/V63CurrentVolume", 0);
}

void RepositoryModel::setV63CurrentVolume(int volume)
{
    set("game/V63CurrentVolume", volume);
}

// The key lies in the group of game 131, and 131 is also the answer as long as no launched id is
// stored.
int RepositoryModel::groupLastGameId() const
{
    return guarded(gameKey(kBrindleGameId, QStringLiteral("lastGameId")), kBrindleGameId);
}

void RepositoryModel::setGroupLastGameId(int gameId)
{
    set(gameKey(kBrindleGameId, QStringLiteral("lastGameId")), gameId);
}

// ---- store-wide game operations ----

void RepositoryModel::clearUninstallFlags()
{
    m_store.locked([](QSettings &s) {
        // The list is a copy, so keys can be removed during the walk. Only keys of exactly three
        // parts go, which is the shape setUninstallFlag writes: game/28/UninstallFlag matches, a
        // key one level deeper doesn't.
        for (const QString &key : s.allKeys()) {
            const QStringList parts = key.split(QLatin1Char('/'));
            if (parts.size() == 3 && parts.at(0) == QLatin1String("game")
                && parts.at(2) == QLatin1String("UninstallFlag"))
                s.remove(key);
        }
    });
}

// Lists the games with a stored version that isn't empty, judged from the store alone without a
// look at the folders. The set makes each id appear once and in ascending order, however many keys
// a game has.
QList<int> RepositoryModel::gameIds()
{
    const QStringList keys = m_store.locked([](QSettings &s) {
        // Inside the group the keys read as 28/VersionCode, with the id in front. endGroup has to
        // follow on each path, or later keys used on the same QSettings object would have game/
        // put before them.
        s.beginGroup(QStringLiteral("game"));
        const QStringList inside = s.allKeys();
        s.endGroup();
        return inside;
    });
    std::set<int> candidates;
    static const QRegularExpression leadingNumber(QStringLiteral("^\\d+"));
    // A key that doesn't begin with digits, such as lastGameId, gives an empty capture and so the
    // id 0. That candidate drops out below unless a version is stored for game 0.
    for (const QString &key : keys)
        candidates.insert(leadingNumber.match(key).captured().toInt());

    QList<int> installed;
    // The versions are read with the lock released, because gameVersionCode may ask other models
    // for the package index and store the choice.
    for (const int gameId : candidates) {
        if (!gameVersionCode(gameId).isEmpty())
            installed << gameId;
    }
    return installed;
}

// Walks the direct child groups of game/ and skips those whose name isn't a whole number. Only the
// presence of launchChannel counts, so a game with an empty channel is listed too, installed or
// not. No other model is needed, so everything can happen under one lock.
QList<int> RepositoryModel::launchChannelGameIds() const
{
    return m_store.locked([](QSettings &s) {
        QList<int> ids;
        s.beginGroup(QStringLiteral("game"));
        for (const QString &group : s.childGroups()) {
            bool ok = false;
            const int gameId = group.toInt(&ok, 10);
            if (ok && s.contains(group + QStringLiteral("/launchChannel")))
                ids << gameId;
        }
        s.endGroup();
        return ids;
    });
}

// Clears all that is stored under the game's group, packages included, except the per-game
// InstallPath. The path must be read first, since removing the group takes it along;
// LastInstallPath goes with the rest. An empty path isn't written back.
void RepositoryModel::resetGameKeepInstallPath(int gameId)
{
    const QString group = QStringLiteral("game/%1").arg(gameId);
    const QString installKey = gameKey(gameId, QStringLiteral("InstallPath"));
    m_store.locked([&](QSettings &s) {
        const QString installPath = s.value(installKey, QString()).toString();
        s.remove(group);
        if (!installPath.isEmpty())
            s.setValue(installKey, installPath);
    });
}

// For a game kept per package only the current package goes: with index "2", game/37/2 is removed
// while game/37/PkgIndex and the other packages stay. For other games the whole group goes, apart
// from LastInstallPath.
void RepositoryModel::removeGame(int gameId)
{
    if (usesPackageForm(gameId)) {
        // An index without a name of its own ("", "/") would make the key the game's whole group.
        const QString index = pkgIndex(gameId);
        // remove changes the string it is called on, so a copy is tested and index keeps its
        // slashes for the message and the key below.
        if (QString(index).remove(QLatin1Char('/')).isEmpty()) {
            SPDLOG_WARN("removeGame: game {} has no package index to remove (\"{}\")", gameId,
                        index.toStdString());
            return;
        }
        erase(QStringLiteral("game/%1/%2").arg(gameId).arg(index));
        return;
    }
    const QString group = QStringLiteral("game/%1").arg(gameId);
    const QString lastPath = gameKey(gameId, QStringLiteral("LastInstallPath"));
    m_store.locked([&](QSettings &s) {
        // Must be read before the group is removed, and is written back under the same lock, so a
        // reader of the store can't catch the moment without it. A game that had no such path ends
        // up with an empty one.
        const QVariant kept = s.value(lastPath, QString());
        s.remove(group);
        s.setValue(lastPath, kept);
    });
}
