#include "LauncherConfig.h"

#include "Directories.h"
#include "File.h"
#include "EditionEvents.h"
#include "Installed.h"
#include "LauncherHost.h"
#include "LauncherReport.h"
#include "ProcessUtil.h"
#include "ReplyParsing.h"
#include "ServiceSettings.h"
#include "TitleUtils.h"
#include "utils/HttpsFetch.h"
#include "utils/K204Editions.h"
#include "utils/PathJoin.h"
#include "utils/TitlePaths.h"

#include "ChildStarter.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QOperatingSystemVersion>
#include <QRegularExpression>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace {

// The device hash of the process; empty until first computed. Read by the web request threads.
std::mutex deviceHashMutex;
std::string deviceHash;

bool hasUsableIpv4(const AdapterInfo &adapter)
{
    for (const QHostAddress &address : adapter.addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol
            && address != QHostAddress(QHostAddress::AnyIPv4))
            return true;
    }
    return false;
}

} // namespace

std::vector<AdapterInfo> systemAdapters()
{
    std::vector<AdapterInfo> adapters;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        AdapterInfo adapter{interface.type(), interface.hardwareAddress(), {}};
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            adapter.addresses.append(entry.ip());
        adapters.push_back(adapter);
    }
    return adapters;
}

std::string md5Text(const std::string &text)
{
    const QByteArray bytes(text.c_str()); // up to the first zero byte
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper().toStdString();
}

std::string macAddressHash(const std::vector<AdapterInfo> &adapters)
{
    for (const AdapterInfo &adapter : adapters) {
        const bool ethernetOrWifi = adapter.type == QNetworkInterface::Ethernet
                                    || adapter.type == QNetworkInterface::Wifi;
        if (ethernetOrWifi && hasUsableIpv4(adapter)) {
            QString digits = adapter.hardwareAddress;
            return md5Text(digits.remove(QLatin1Char(':')).toUpper().toStdString());
        }
    }
    return md5Text({});
}

QString firstAdapterAddress(const std::vector<AdapterInfo> &adapters)
{
    for (const AdapterInfo &adapter : adapters) {
        if (adapter.type == QNetworkInterface::Loopback)
            continue;
        QString digits = adapter.hardwareAddress;
        digits = digits.remove(QLatin1Char(':')).toUpper();
        if (!digits.isEmpty() && digits.count(QLatin1Char('0')) != digits.size())
            return digits;
    }
    return {};
}

void setDeviceHash(const std::string &hash)
{
    std::lock_guard<std::mutex> lock(deviceHashMutex);
    deviceHash = hash;
}

std::string getMacAddressText()
{
    std::lock_guard<std::mutex> lock(deviceHashMutex);
    if (deviceHash.empty())
        deviceHash = macAddressHash(systemAdapters());
    return deviceHash;
}

QString formatSize(quint64 bytes, bool wholeUnits)
{
    if (wholeUnits) {
        if (bytes < 1048576)
            return QString::number(bytes >> 10) + QStringLiteral("KB");
        return QString::number(bytes >> 20) + QStringLiteral("MB");
    }
    const auto scaled = [bytes](double unit, const char *suffix) {
        return QString::number(static_cast<float>(bytes) / static_cast<float>(unit), 'f', 2)
               + QLatin1String(suffix);
    };
    if (bytes >= 1073741824)
        return scaled(1073741824.0, "GB");
    if (bytes >= 1048576)
        return scaled(1048576.0, "MB");
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral("B");
    return scaled(1024.0, "KB");
}

bool isLimitDownloadSpeed()
{
    return Installed<LauncherHost>::current()->limitDownloadSpeed();
}

int getLimitDownloadSpeedValue()
{
    return Installed<LauncherHost>::current()->limitDownloadSpeedValue();
}

// LauncherConfig -------------------------------------------------------------------------------

namespace {

constexpr qint64 kBlockSize = 10485760;
constexpr qint64 kOriginMargin = 1073741824;
constexpr qint64 kSpaceMargin = 5368709120;
constexpr qint64 kDefaultRequiredSpace = 85899345920;

const char *const kDefaultTags[4] = {"_release_v2", "_cbtptr_1017", "_cbtptr_pay", "_cbtptr_0213"};

struct ListSwitches
{
    std::mutex mutex;
    QString tags[4];
    bool inner = false;
};

ListSwitches &listSwitches()
{
    static ListSwitches switches;
    return switches;
}

QString setting(const char *key)
{
    return ServiceSettings::text(QStringLiteral("service/k204/") + QLatin1String(key));
}

bool isSafeVersion(const QString &version)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return shape.match(version).hasMatch();
}

// The JSON between the first "##########" and the next "###"; empty without the frame.
QJsonObject patchListDocument(const QString &body)
{
    const QString open = QStringLiteral("##########");
    const int start = body.indexOf(open);
    if (start < 0)
        return {};
    const int end = body.indexOf(QStringLiteral("###"), start + open.size());
    const QString json = body.mid(start + open.size(), end < 0 ? -1 : end - start - open.size());
    return replyparsing::parseDocument(json.toUtf8()).object();
}

QStringList textList(const QVariant &value)
{
    return value.toStringList();
}

} // namespace

struct LauncherConfig::LauncherList
{
    QJsonObject document;
    int channelIndex = 0;
    int packageCount = 0;
    qint64 firstPackageSize = 0;
    QJsonArray checkMd5List;
    QJsonArray checkDataMd5s;
    QJsonArray gameSizeList;
};

LauncherConfig *LauncherConfig::instanceOf(int edition)
{
    static LauncherConfig *const objects[4] = {new LauncherConfig(0), new LauncherConfig(1),
                                               new LauncherConfig(2), new LauncherConfig(3)};
    return objects[K204Editions::normalEdition(edition)];
}

LauncherConfig *LauncherConfig::instance()
{
    return instanceOf(0);
}

LauncherConfig *LauncherConfig::ptrInstance()
{
    return instanceOf(1);
}

LauncherConfig *LauncherConfig::octInstance()
{
    return instanceOf(2);
}

LauncherConfig *LauncherConfig::twoInstance()
{
    return instanceOf(3);
}

int LauncherConfig::editionForGame(int gameId)
{
    return K204Editions::editionOfGameId(gameId);
}

LauncherConfig *LauncherConfig::instanceForGame(int gameId)
{
    return instanceOf(editionForGame(gameId));
}

int LauncherConfig::gameIdForEdition(int edition)
{
    return K204Editions::gameIdOfEdition(edition);
}

bool LauncherConfig::isInnerEnvironment()
{
    std::lock_guard<std::mutex> lock(listSwitches().mutex);
    return listSwitches().inner;
}

QString LauncherConfig::releaseTag(int edition)
{
    std::lock_guard<std::mutex> lock(listSwitches().mutex);
    const QString &tag = listSwitches().tags[K204Editions::normalEdition(edition)];
    return tag.isNull() ? QLatin1String(kDefaultTags[K204Editions::normalEdition(edition)]) : tag;
}

LauncherConfig::LauncherConfig(int edition, const QString &folder, const QString &programFolder)
    : m_edition(edition)
    , m_folder(folder.isEmpty()
                   ? Util::File::writeLocation(Util::File::standardLocationOf(edition))
                   : folder)
    , m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                              : programFolder)
    , m_settings(m_folder)
    , m_list(std::make_unique<LauncherList>())
{
    {
        ListSwitches &switches = listSwitches();
        std::lock_guard<std::mutex> lock(switches.mutex);
        for (int i = 0; i < 4; ++i)
            switches.tags[i] = QLatin1String(kDefaultTags[i]);
        switches.inner = false;
        if (m_settings.contains(EditionSettings::Config, QStringLiteral("is_inner")))
            switches.inner = config(QStringLiteral("is_inner")).toBool();
        if (m_settings.contains(EditionSettings::Config, QStringLiteral("tag"))) {
            const QString tag = config(QStringLiteral("tag")).toString();
            for (int i = 0; i < 3; ++i)
                switches.tags[i] = tag;
        }
    }
    m_debug = config(QStringLiteral("is_debug"), false).toBool();
    initGpuScore();
}

LauncherConfig::~LauncherConfig() = default;

QString LauncherConfig::editionFolder() const
{
    return m_folder;
}

QVariant LauncherConfig::config(const QString &key, const QVariant &fallback) const
{
    return m_settings.value(EditionSettings::Config, key, fallback);
}

void LauncherConfig::setConfig(const QString &key, const QVariant &value)
{
    m_settings.setValue(EditionSettings::Config, key, value);
}

QString LauncherConfig::installJoin(const QString &relative) const
{
    return joinPath(getInstallPath(), relative);
}

QString LauncherConfig::getDownloadPath() const
{
    return config(QStringLiteral("download_path")).toString();
}

void LauncherConfig::setDownLoadPath(const QString &path)
{
    SPDLOG_INFO("设置下载文件位置：{}", path.toStdString());
    setConfig(QStringLiteral("download_path"), path);
}

QString LauncherConfig::getInstallPath(bool native) const
{
    const QString path = config(QStringLiteral("install_game_path")).toString();
    return native ? nativeRelativePath(path) : path;
}

void LauncherConfig::setInstallPath(const QString &path)
{
    SPDLOG_INFO("设置安装路径：{}", path.toStdString());
    if (!QDir().mkpath(path))
        SPDLOG_ERROR("[k204] cannot create the install folder {}", path.toStdString());
    setConfig(QStringLiteral("install_game_path"), path);
    Installed<LauncherHost>::current()->setStartupPath(gameId(), nativeRelativePath(TitlePaths::gameExe));
}

bool LauncherConfig::isInstalled() const
{
    return config(QStringLiteral("is_install"), false).toBool();
}

void LauncherConfig::setInstalled(bool installed)
{
    setConfig(QStringLiteral("is_install"), installed);
    if (installed) {
        QMutexLocker locker(&m_lock);
        const int force = m_list->document.value(QStringLiteral("force_reinstall")).toInt();
        locker.unlock();
        setConfig(QStringLiteral("force_reinstall"), force);
    }
}

void LauncherConfig::saveInstallGameVersion()
{
    setConfig(QStringLiteral("install_game_version"), getGameVersion());
}

bool LauncherConfig::isSyncInstall() const
{
    return config(QStringLiteral("is_sync_install"), true).toBool();
}

bool LauncherConfig::isFullPack() const
{
    return config(QStringLiteral("full_pack"), false).toBool();
}

bool LauncherConfig::isForcePatch() const
{
    return config(QStringLiteral("is_force_patch"), true).toBool();
}

void LauncherConfig::setForcePatch(bool force)
{
    setConfig(QStringLiteral("is_force_patch"), force);
}

bool LauncherConfig::isJustDetectUpdate() const
{
    return config(QStringLiteral("just_detect_update"), false).toBool();
}

void LauncherConfig::setJustDetectUpdate(bool just)
{
    setConfig(QStringLiteral("just_detect_update"), just);
}

bool LauncherConfig::getAutoStart() const
{
    return config(QStringLiteral("auto_start"), true).toBool();
}

void LauncherConfig::setAutoStart(bool autoStart)
{
    setConfig(QStringLiteral("auto_start"), autoStart);
}

int LauncherConfig::getLauncherSound() const
{
    return config(QStringLiteral("launcher_sound"), 80).toInt();
}

void LauncherConfig::setLauncherSound(int volume)
{
    setConfig(QStringLiteral("launcher_sound"), volume);
}

bool LauncherConfig::getLauncherSoundMute() const
{
    return config(QStringLiteral("launcher_sound_mute"), false).toBool();
}

void LauncherConfig::setLauncherSoundMute(bool mute)
{
    setConfig(QStringLiteral("launcher_sound_mute"), mute);
}

void LauncherConfig::clearSettings()
{
    m_settings.clear(EditionSettings::Config);
}

bool LauncherConfig::isAllFinish() const
{
    return m_settings.value(EditionSettings::Download, QStringLiteral("main/is_all_finish"), false)
        .toBool();
}

void LauncherConfig::setAllFinish(bool finished)
{
    m_settings.setValue(EditionSettings::Download, QStringLiteral("main/is_all_finish"), finished);
}

void LauncherConfig::requestForcePatch(bool requested)
{
    QMutexLocker locker(&m_lock);
    m_forcePatchRequested = requested;
}

std::shared_ptr<platform::StartedChild> LauncherConfig::getGameProcess() const
{
    QMutexLocker locker(&m_lock);
    return m_gameProcess;
}

void LauncherConfig::setGameProcess(std::shared_ptr<platform::StartedChild> process)
{
    QMutexLocker locker(&m_lock);
    m_gameProcess = std::move(process);
}

void LauncherConfig::stopGameProcess()
{
    QMutexLocker locker(&m_lock);
    std::shared_ptr<platform::StartedChild> process = std::move(m_gameProcess);
    m_gameProcess.reset();
    locker.unlock();
    const bool running = process && !process->waitForExit(0);
    if (running) {
        Util::waitProcessExit(static_cast<quint32>(process->pid()), 0, 0);
        process->waitForExit(-1);
    }
    Installed<EditionEvents>::current()->gameProcessStopped(m_edition, running);
}

void LauncherConfig::setGamePid(quint32 pid)
{
    QMutexLocker locker(&m_lock);
    m_gamePid = pid;
}

bool LauncherConfig::isGameRunning()
{
    QMutexLocker locker(&m_lock);
    if (m_gamePid != 0 && Util::isProcessRunning(m_gamePid)
        && Util::isExecutableRunning(QLatin1String(TitlePaths::gameExeName), false))
        return true;
    m_gamePid = 0;
    return false;
}

QString LauncherConfig::getGameExePath() const
{
    return installJoin(TitlePaths::gameExe);
}

QString LauncherConfig::getClientExePath() const
{
    return installJoin(TitlePaths::clientExe);
}

QString LauncherConfig::gameClientPath() const
{
    return QDir::toNativeSeparators(
        joinPath(getInstallPath(true), QString::fromLatin1(TitlePaths::gameExe)));
}

QString LauncherConfig::getLauncherRootPath(bool native) const
{
    const QString folder = m_programFolder;
    const int at = folder.indexOf(QStringLiteral("/Launcher"));
    const QString root = at < 0 ? folder : folder.left(at);
    return native ? nativeRelativePath(root) : root;
}

QString LauncherConfig::getLauncherRootGameExePath() const
{
    return joinPath(getLauncherRootPath(true), TitlePaths::gameExe);
}

bool LauncherConfig::isExtendDownloadDone() const
{
    const QString marker = installJoin("Client\\Documents\\Patch\\Misc\\extend_dl_done");
    return !marker.isEmpty() && QFileInfo::exists(marker);
}

bool LauncherConfig::isExtendMustDownloadDone() const
{
    for (const char *name : {"Client\\Documents\\Patch\\Misc\\extend_must_dl_done",
                             "Client\\Documents\\Patch\\Misc\\extend_dl_done_10"}) {
        const QString marker = installJoin(name);
        if (!marker.isEmpty() && QFileInfo::exists(marker))
            return true;
    }
    return false;
}

bool LauncherConfig::hasCloudFileSys() const
{
    const QString folder = installJoin(TitlePaths::cloudFileSys);
    return !folder.isEmpty() && QFileInfo::exists(folder);
}

QString LauncherConfig::getChannelName()
{
    QMutexLocker locker(&m_lock);
    if (m_channelName.isEmpty()) {
        const QString vendor = m_programFolder + QStringLiteral("/vendor.ini");
        m_channelName = QFileInfo::exists(vendor)
                            ? QSettings(vendor, QSettings::IniFormat)
                                  .value(QStringLiteral("vendor/Code"))
                                  .toString()
                            : QStringLiteral("zorvan");
        SPDLOG_INFO("[Channel] {}", m_channelName.toStdString());
    }
    return m_channelName;
}

// Launcher list ---------------------------------------------------------------------------------

QStringList LauncherConfig::overrideLines() const
{
    QFile file(m_programFolder + QLatin1Char('/') + QString::number(gameId()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

QString LauncherConfig::launcherListUrl() const
{
    const QStringList lines = overrideLines();
    if (!lines.value(0).isEmpty())
        return lines.value(0);
    if (isInnerEnvironment())
        return setting("innerListBaseUrl") + QStringLiteral("/patch_list/k204/launcher_list")
               + releaseTag(m_edition);
    return setting("updateBaseUrl") + QStringLiteral("/launcher_list") + releaseTag(m_edition);
}

QString LauncherConfig::patchListUrl(const QString &overrideUrl) const
{
    if (!overrideUrl.isEmpty())
        return overrideUrl;
    const QString base = isInnerEnvironment() ? setting("innerPatchBaseUrl") + QStringLiteral("/patch/")
                                              : setting("updateBaseUrl") + QStringLiteral("/");
    const QString tag = m_edition == 0 && isReleaseV1Client() ? QStringLiteral("_release_v1")
                                                                : releaseTag(m_edition);
    return base + QStringLiteral("patchlst_win") + tag;
}

void LauncherConfig::startInitData(QObject *context, std::function<void(bool)> done)
{
    const QString url = launcherListUrl();
    SPDLOG_INFO("init url:{}", url.toStdString());
    auto listTaken = [this, context, done = std::move(done)](const HttpsFetch::Reply &reply) {
        if (!takeLauncherList(reply)) {
            done(false);
            return;
        }
        HttpsFetch::getAsync(patchListUrl(overrideLines().value(1)), context,
                             [this, done](const HttpsFetch::Reply &patchList) {
                                 applyExtInfo(QString::fromUtf8(patchList.body));
                                 applyForceReinstall();
                                 done(true);
                             });
    };
    HttpsFetch::getAsync(url, context, std::move(listTaken));
}

bool LauncherConfig::takeLauncherList(const HttpsFetch::Reply &reply)
{
    if (reply.timedOut) {
        const QString message = QStringLiteral("[StateInit] get version fail , timeout");
        SPDLOG_ERROR("{}", message.toStdString());
        postLauncherReport(m_edition, QStringLiteral("LAUNCHER_ERROR"), message,
                           QStringLiteral("StateInit"), 10, QStringLiteral("TimeOutError"));
        return false;
    }
    if (reply.error != 0) {
        const QString message = QStringLiteral("[StateInit] get version fail code:%1 resaon:%2")
                                    .arg(reply.error)
                                    .arg(reply.errorText);
        SPDLOG_ERROR("{}", message.toStdString());
        postLauncherReport(m_edition, QStringLiteral("LAUNCHER_ERROR"), message,
                           QStringLiteral("StateInit"), 10, QString());
        return false;
    }
    return applyLauncherList(reply.body);
}

bool LauncherConfig::applyLauncherList(const QByteArray &body)
{
    const auto refuse = [this](const QString &why) {
        const QString message = QStringLiteral("[StateInit] get version fail , ") + why;
        SPDLOG_ERROR("{}", message.toStdString());
        postLauncherReport(m_edition, QStringLiteral("LAUNCHER_ERROR"), message,
                           QStringLiteral("StateInit"), 10, QStringLiteral("JsonEmptyError"));
        return false;
    };
    const int hash = body.indexOf('#');
    const QJsonObject document =
        replyparsing::parseDocument(hash < 0 ? body : body.left(hash)).object();
    if (document.isEmpty())
        return refuse(QStringLiteral("empty or unreadable launcher list"));
    const QString version = document.value(QStringLiteral("gameVersion")).toString();
    if (!isSafeVersion(version))
        return refuse(QStringLiteral("gameVersion \"%1\" is not digits and dots").arg(version));
    for (const QJsonValue &pak : document.value(QStringLiteral("paks")).toArray()) {
        if (!pak.isString() || !isConfinedRelativePath(pak.toString()))
            return refuse(QStringLiteral("paks entry \"%1\" leaves the install folder")
                              .arg(pak.toString()));
    }

    auto list = std::make_unique<LauncherList>();
    list->document = document;
    const QString channel = getChannelName();
    QMutexLocker locker(&m_lock);
    list->channelIndex = m_list->channelIndex;
    locker.unlock();
    const QJsonArray channels = document.value(QStringLiteral("channels")).toArray();
    for (int i = 0; i < channels.size(); ++i) {
        if (channels.at(i).toString() == channel) {
            list->channelIndex = i;
            break;
        }
    }
    const auto resolved = [&](const char *member) {
        QJsonArray array = document.value(QLatin1String(member)).toArray();
        if (!array.isEmpty() && array.at(0).isArray())
            array.replace(0, array.at(0).toArray().at(list->channelIndex));
        return array;
    };
    list->checkDataMd5s = resolved("checkDataMd5s");
    list->checkMd5List = resolved("checkMD5");
    list->gameSizeList = resolved("gameSize");
    list->packageCount = isFullPack()
                             ? list->checkDataMd5s.size()
                             : document.value(QStringLiteral("firstPackagePakCount")).toInt()
                                   + document.value(QStringLiteral("firstPackageZipCount")).toInt();
    list->firstPackageSize =
        static_cast<qint64>(list->gameSizeList.at(0).toDouble())
        + static_cast<qint64>(document.value(QStringLiteral("firstPackageSize")).toDouble());

    locker.relock();
    m_list = std::move(list);
    locker.unlock();

    initReportFormat(QStringLiteral("&app_ver=") + reportValue(version), m_edition,
                     getInstallPath());
    appendReportFormat(getBranchTagParam(m_edition), m_edition);
    return true;
}

void LauncherConfig::applyExtInfo(const QString &body)
{
    if (body.isEmpty()) {
        SPDLOG_ERROR("[Init] get ext info fail");
        return;
    }
    const QJsonObject document = patchListDocument(body);
    if (document.isEmpty())
        return;
    const QJsonObject sizes = document.value(QStringLiteral("ext_size_info")).toObject();
    qint64 must = static_cast<qint64>(sizes.value(QStringLiteral("must_ext_size")).toDouble());
    const qint64 ten = static_cast<qint64>(sizes.value(QStringLiteral("10")).toDouble());
    if (ten != 0)
        must = ten;
    qint64 other = static_cast<qint64>(sizes.value(QStringLiteral("other_ext_size")).toDouble());
    qint64 sum = 0;
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        bool number = false;
        const int name = it.key().toInt(&number);
        if (number && name != 0 && name != 10)
            sum += static_cast<qint64>(it.value().toDouble());
    }
    if (sum > 0)
        other = sum;
    QMutexLocker locker(&m_lock);
    m_mustExtSize = must;
    m_otherExtSize = other;
    m_totalSize = m_list->firstPackageSize + must + other;
    m_clientVersion = document.value(QStringLiteral("client_version")).toString();
}

void LauncherConfig::applyForceReinstall()
{
    QMutexLocker locker(&m_lock);
    const int listed = m_list->document.value(QStringLiteral("force_reinstall")).toInt();
    const bool requested = m_forcePatchRequested;
    locker.unlock();
    if (!requested && config(QStringLiteral("force_reinstall"), 0).toInt() >= listed) {
        SPDLOG_INFO("Init Force Patch: no need to forst patch.");
        return;
    }
    removeDocument();
    m_settings.clear(EditionSettings::Config);
    m_settings.clear(EditionSettings::Download);
    // Done for this value: the download that follows survives a restart before it installs.
    setConfig(QStringLiteral("force_reinstall"), listed);
    requestForcePatch(false);
    SPDLOG_WARN("Init Force Patch: we need to forst patch.");
}

QString LauncherConfig::getGameVersion(bool withoutDots) const
{
    QMutexLocker locker(&m_lock);
    QString version = m_list->document.value(QStringLiteral("gameVersion")).toString();
    return withoutDots ? version.remove(QLatin1Char('.')) : version;
}

QString LauncherConfig::getPackageUrl() const
{
    return setting("packageBaseUrl") + QStringLiteral("/vorm_%1.7z").arg(getGameVersion(true));
}

int LauncherConfig::getPackageCount() const
{
    QMutexLocker locker(&m_lock);
    return m_list->packageCount;
}

int LauncherConfig::getFirstPackageZipCount() const
{
    QMutexLocker locker(&m_lock);
    return m_list->document.value(QStringLiteral("firstPackageZipCount")).toInt();
}

int LauncherConfig::getChannelIndex() const
{
    QMutexLocker locker(&m_lock);
    return m_list->channelIndex;
}

qint64 LauncherConfig::getGameOriginSize(bool withMargin) const
{
    QMutexLocker locker(&m_lock);
    const auto size =
        static_cast<qint64>(m_list->document.value(QStringLiteral("gameOriginSize")).toDouble());
    return withMargin ? size + kOriginMargin : size;
}

QJsonArray LauncherConfig::getPaks() const
{
    QMutexLocker locker(&m_lock);
    return m_list->document.value(QStringLiteral("paks")).toArray();
}

QJsonArray LauncherConfig::getCheckMd5List() const
{
    QMutexLocker locker(&m_lock);
    return m_list->checkMd5List;
}

QJsonArray LauncherConfig::getGameSizeList() const
{
    QMutexLocker locker(&m_lock);
    return m_list->gameSizeList;
}

QJsonValue LauncherConfig::getCheckDataMd5s(int index) const
{
    QMutexLocker locker(&m_lock);
    if (index < 0 || index >= m_list->checkDataMd5s.size())
        return QJsonArray();
    const QJsonValue entry = m_list->checkDataMd5s.at(index);
    return entry.isArray() || entry.isNull() ? entry : QJsonValue(QJsonValue::Undefined);
}

bool LauncherConfig::isLauncherCmpVersion() const
{
    QMutexLocker locker(&m_lock);
    return m_list->document.value(QStringLiteral("isLauncherCmpVersion")).toBool(true);
}

qint64 LauncherConfig::getFirstPackageSize() const
{
    QMutexLocker locker(&m_lock);
    return m_list->firstPackageSize;
}

qint64 LauncherConfig::getMustExtSize() const
{
    QMutexLocker locker(&m_lock);
    return m_mustExtSize;
}

qint64 LauncherConfig::getOtherExtSize() const
{
    QMutexLocker locker(&m_lock);
    return m_otherExtSize;
}

qint64 LauncherConfig::getTotalSize() const
{
    QMutexLocker locker(&m_lock);
    return m_totalSize;
}

QString LauncherConfig::getClientVersion() const
{
    QMutexLocker locker(&m_lock);
    return m_clientVersion;
}

float LauncherConfig::getFirstPackageProgress()
{
    QMutexLocker locker(&m_lock);
    if (m_firstPackageProgress < 0.001f && m_totalSize != 0)
        m_firstPackageProgress =
            static_cast<float>(m_list->firstPackageSize) / static_cast<float>(m_totalSize);
    SPDLOG_INFO("T8: first package progress is {}", m_firstPackageProgress);
    return m_firstPackageProgress;
}

float LauncherConfig::getChuangdangProgress()
{
    QMutexLocker locker(&m_lock);
    if (m_secondPackageProgress < 0.001f && m_totalSize != 0)
        m_secondPackageProgress = static_cast<float>(m_mustExtSize + m_list->firstPackageSize)
                                  / static_cast<float>(m_totalSize);
    SPDLOG_INFO("T8: second package progress is {}", m_secondPackageProgress);
    return m_secondPackageProgress;
}

qint64 LauncherConfig::getRequiredSpace() const
{
    QMutexLocker locker(&m_lock);
    const int paks = m_list->document.value(QStringLiteral("paks")).toArray().size();
    const int files = m_list->checkMd5List.size();
    if (paks < files) {
        qint64 largest = 0;
        for (int i = paks; i < files; ++i)
            largest = std::max(largest, static_cast<qint64>(m_list->gameSizeList.at(i).toDouble()));
        const auto last = static_cast<qint64>(m_list->gameSizeList.at(files - 1).toDouble());
        if (largest != 0 && last != 0)
            return largest + m_totalSize + kSpaceMargin;
    }
    return kDefaultRequiredSpace;
}

// Patch list and versions -----------------------------------------------------------------------

QString LauncherConfig::fetchPatchList(const QString &overrideUrl) const
{
    return QString::fromUtf8(HttpsFetch::get(patchListUrl(overrideUrl)).body);
}

QString LauncherConfig::getServerPatchVersion() const
{
    const QString body = fetchPatchList();
    if (body.isEmpty()) {
        SPDLOG_ERROR("get t8 patch ext info fail");
        SPDLOG_ERROR("get t8 server patch version fail");
        return {};
    }
    const QJsonObject document = patchListDocument(body);
    if (!document.isEmpty() && body.contains(QStringLiteral("client_version")))
        return document.value(QStringLiteral("client_version")).toString();
    SPDLOG_ERROR("get t8 server patch version fail");
    return {};
}

QString LauncherConfig::getLocalVersion() const
{
    for (const QString &relative : {QString::fromLatin1(TitlePaths::patchFolder) + QStringLiteral("/Misc/version"),
                                    QStringLiteral("Client/Misc/version")}) {
        const QString path = installJoin(relative);
        QFile file(path);
        if (!path.isEmpty() && file.exists())
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    return {};
}

bool LauncherConfig::comparePatchVersion(const QString &version) const
{
    for (const QString &relative : {QString::fromLatin1(TitlePaths::patchFolder) + QStringLiteral("/Misc/patch.ini"),
                                    QStringLiteral("Client/Misc/patch.ini")}) {
        const QString marker = installJoin(relative);
        if (!marker.isEmpty() && QFileInfo::exists(marker))
            return true;
    }
    if (version.isEmpty())
        return true;
    const QString local = getLocalVersion();
    SPDLOG_INFO("[CMP_VERSION] versionStr:{}, localVersionStr:{}", version.toStdString(),
                local.toStdString());
    if (local.isEmpty())
        return true;
    const QStringList wanted = version.split(QLatin1Char('.'));
    const QStringList have = local.trimmed().split(QLatin1Char('.'));
    if (wanted.size() < 4 || have.size() < 4)
        return true;
    return wanted.at(0).toInt() != have.at(0).toInt() || have.at(3).toInt() < wanted.at(3).toInt();
}

bool LauncherConfig::isPatchVersionNewer() const
{
    return comparePatchVersion(getServerPatchVersion());
}

bool LauncherConfig::isReleaseV1Client() const
{
    const QString install = getInstallPath();
    if (install.isEmpty() || !QFileInfo::exists(install) || !hasCloudFileSys())
        return false;
    QFile file(installJoin(QString::fromLatin1(TitlePaths::patchFolder) + QStringLiteral("\\cur_version.txt")));
    return file.open(QIODevice::ReadOnly) && file.readAll() == "1.0";
}

bool LauncherConfig::judgeIsInstall()
{
    bool found = false;
    if (isInstalled()) {
        const QString candidates[3] = {getGameExePath(), getClientExePath(),
                                       getLauncherRootGameExePath()};
        for (int i = 0; i < 3 && !found; ++i) {
            found = !candidates[i].isEmpty() && QFileInfo::exists(candidates[i]);
            SPDLOG_INFO("find game program... path:{} result:{}", candidates[i].toStdString(), found);
            if (found && i == 2) {
                setInstallPath(getLauncherRootPath());
                SPDLOG_INFO("set install game path... path:{} result:{}",
                            candidates[i].toStdString(), true);
            }
        }
    } else if (m_programFolder.endsWith(QStringLiteral("game/Launcher"))) {
        const QString root = getLauncherRootPath(true);
        found = QFileInfo::exists(joinPath(root, TitlePaths::gameExe))
                || QFileInfo::exists(joinPath(root, TitlePaths::clientExe));
    }
    Installed<LauncherHost>::current()->pkgRedownloadCheck(gameId());
    return found;
}

bool LauncherConfig::judgeIsNeedPatch()
{
    if (!comparePatchVersion(getClientVersion())) {
        const QString server = getServerPatchVersion();
        if (!comparePatchVersion(server))
            return false;
        QMutexLocker locker(&m_lock);
        SPDLOG_INFO("[t8] ori client version is {}, new server patch version is {}, will update "
                    "ori client version",
                    m_clientVersion.toStdString(), server.toStdString());
        m_clientVersion = server;
    }
    Installed<EditionEvents>::current()->patchNeeded(m_edition);
    return true;
}

// Clean-ups -------------------------------------------------------------------------------------

bool LauncherConfig::checkAndDealFailFiles(const QString &tag)
{
    const std::string name = tag.toStdString();
    SPDLOG_INFO("[{}] check fail files...", name);
    const QStringList failed =
        textList(m_settings.value(EditionSettings::Download, QStringLiteral("download/verify_fails")));
    if (failed.isEmpty())
        return true;
    SPDLOG_INFO("deal fail files: {}", failed.join(QLatin1Char(',')).toStdString());
    const QString folder = getDownloadPath();
    const QString version = getGameVersion(true);
    const QJsonArray sizes = getGameSizeList();
    m_settings.edit(EditionSettings::Download, [&](QSettings &records) {
        qint64 received = records.value(QStringLiteral("main/receive_size")).toLongLong();
        for (const QString &entry : failed) {
            const int index = entry.toInt();
            const QString key = QStringLiteral("download/file_%1").arg(index);
            records.remove(key + QStringLiteral("/complete"));
            QStringList finished = textList(records.value(key + QStringLiteral("/finish_subs")));
            const QStringList errors = textList(records.value(key + QStringLiteral("/error_subs")));
            if (errors.isEmpty()) {
                records.remove(key + QStringLiteral("/finish_subs"));
                received -= static_cast<qint64>(sizes.at(index).toDouble());
                if (folder.isEmpty()) {
                    SPDLOG_WARN("[{}] no download folder set: no package file to remove", name);
                    continue;
                }
                const QString path = joinPath(folder, QStringLiteral("vorm_%1_%2.7z").arg(version).arg(index));
                const bool removed = QFile::remove(path);
                SPDLOG_INFO("[{}] remove verify fail file:{} result:{}", name, path.toStdString(), removed);
            } else {
                for (const QString &error : errors)
                    finished.removeOne(error);
                records.setValue(key + QStringLiteral("/finish_subs"), finished);
                received -= kBlockSize * errors.size();
                SPDLOG_INFO("[{}] remove verify fail data idx:{}", name,
                            errors.join(QLatin1Char(',')).toStdString());
            }
        }
        records.setValue(QStringLiteral("main/receive_size"), received);
        records.sync();
    });
    return false;
}

void LauncherConfig::deleteDownload(bool installed)
{
    const QString version = getGameVersion(true);
    const int count = getPackageCount();
    const QString folder = getDownloadPath();
    if (folder.isEmpty()) {
        SPDLOG_WARN("[k204] no download folder set: no package file to delete");
    } else {
        for (int i = 0; i < count; ++i) {
            for (const char *suffix : {"7z", "tmp"}) {
                const QString path = joinPath(
                    folder, QStringLiteral("vorm_%1_%2.%3").arg(version).arg(i).arg(QLatin1String(suffix)));
                if (QFileInfo::exists(path))
                    SPDLOG_INFO("del download file:{}, {}", path.toStdString(), QFile::remove(path));
            }
        }
    }
    const QString install = getInstallPath();
    if (install.isEmpty()) {
        SPDLOG_WARN("[k204] no install folder set: no installed file to delete");
    } else if (installed && !isFullPack()) {
        const QJsonArray paks = getPaks();
        QMutexLocker locker(&m_lock);
        const int kept = m_list->document.value(QStringLiteral("firstPackagePakCount")).toInt();
        locker.unlock();
        QStringList keptNames;
        for (int i = 0; i < kept && i < paks.size(); ++i)
            keptNames << paks.at(i).toString();
        const QDir paksFolder(installJoin("Client\\Content\\Paks"));
        for (const QFileInfo &file : paksFolder.entryInfoList(QDir::Files | QDir::Hidden)) {
            const QString base = file.fileName().section(QLatin1Char('.'), 0, 0);
            const bool keep = std::any_of(keptNames.begin(), keptNames.end(),
                                          [&](const QString &name) { return name.contains(base); });
            if (!keep)
                QFile::remove(file.filePath());
        }
    } else if (!installed) {
        bool verified = false;
        for (int i = 0; i < count && !verified; ++i)
            verified = m_settings
                           .value(EditionSettings::Download,
                                  QStringLiteral("download/file_%1/verify_complete").arg(i))
                           .toBool();
        if (verified) {
            for (const char *part : {"Client", "Engine"}) {
                SPDLOG_INFO("del install dir:{}, {}", part,
                            Util::removeTree(installJoin(QLatin1String(part))));
            }
        }
    }
    SPDLOG_INFO("del dlfile {}", QFile::remove(m_folder + QStringLiteral("/dlfile.txt")));
    m_settings.clear(EditionSettings::Download);
    SPDLOG_INFO("del dlConfig {}", QFile::remove(m_settings.fileName(EditionSettings::Download)));
}

void LauncherConfig::removeDocument()
{
    if (getInstallPath().isEmpty()) {
        SPDLOG_WARN("Launcher Config: no install folder set, nothing to remove");
        return;
    }
    for (const char *part : {"Engine", TitlePaths::backupFolder, "Client/Binaries", "Client/Misc",
                             "Client/Documents"}) {
        const QString path = installJoin(QLatin1String(part));
        if (QFileInfo::exists(path)) {
            SPDLOG_WARN("Launcher Config: about to remove -- {}", path.toStdString());
            Util::removeTree(path);
        } else {
            SPDLOG_WARN("Launcher Config: about to remove -- {}, but it's not exists.", path.toStdString());
        }
    }
    const QString misc = installJoin(QString::fromLatin1(TitlePaths::patchFolder) + QStringLiteral("\\Misc"));
    QDir().mkpath(misc);
    QFile setup(joinPath(misc, QStringLiteral("setup")));
    if (!setup.open(QIODevice::WriteOnly | QIODevice::Truncate))
        SPDLOG_ERROR("Launcher Config: cannot create {}", setup.fileName().toStdString());
}

// GPU score -------------------------------------------------------------------------------------

namespace {

int gpuScoreOf(const QString &text)
{
    const int at = text.indexOf(QStringLiteral("gpu:"));
    if (at < 0)
        return 0;
    const QString rest = text.mid(at + 4);
    return rest.section(QLatin1Char('|'), 0, 0).toInt();
}

} // namespace

void LauncherConfig::initGpuScore()
{
    if (config(QStringLiteral("gpu_score"), 0).toInt() != 0)
        return;
    QSettings benchmark(m_programFolder + QStringLiteral("/../benchmark.ini"), QSettings::IniFormat);
    if (benchmark.childGroups().isEmpty())
        return;
    for (const QString &key : benchmark.allKeys()) {
        if (key.contains(QStringLiteral("scores")))
            setConfig(QStringLiteral("gpu_score"),
                      gpuScoreOf(benchmark.value(key).toStringList().join(QLatin1Char(','))));
    }
}

void LauncherConfig::setLauncherPathToGame()
{
    const QString gameConfig = installJoin("Client\\config.ini");
    if (gameConfig.isEmpty()) {
        SPDLOG_WARN("[k204] no install folder set: no game settings to write");
        return;
    }
    QSettings game(gameConfig, QSettings::IniFormat);
    game.setIniCodec("UTF-8");
    QSettings benchmark(m_programFolder + QStringLiteral("/../benchmark.ini"), QSettings::IniFormat);
    if (!benchmark.childGroups().isEmpty()) {
        for (const QString &key : benchmark.allKeys()) {
            const QVariant value = benchmark.value(key);
            if (key == QStringLiteral("score"))
                setConfig(QStringLiteral("gpu_score"), gpuScoreOf(value.toString()));
            game.setValue(key, value);
        }
    }
    game.sync();
    SPDLOG_INFO("setting banchmark ini");
    SetHiDPIAware(getGameExePath(), QOperatingSystemVersion::current().majorVersion() > 9);
    SPDLOG_INFO("setting highDpi");
}
