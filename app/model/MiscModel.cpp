#include "MiscModel.h"

#include "DesktopEntry.h"
#include "FileNames.h"
#include "KivClientIp.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RegTool.h"
#include "RepositoryModel.h"
#include "StartUpgradeManager.h"
#include "httpdns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <spdlog/spdlog.h>

#include <pwd.h>

namespace {

// libcurl's "could not resolve host".
constexpr int kHostNotResolved = 6;
constexpr int kConfigInitRetries = 5;

const QString kStoreShortcutName = QStringLiteral("ZorvaGames");
const QString kStoreLink = QStringLiteral("zorvagames://store");

void removeNeedUpgrade()
{
    if (const auto repo = repository())
        repo->removeNeedUpgrade();
}

// A completion that hands the reply to `handle` of the model while the model exists.
template<class Reply>
std::function<void(Reply)> whileAlive(MiscModel *model, void (MiscModel::*handle)(Reply))
{
    std::weak_ptr<Model> weak = model->weak_from_this();
    return [weak, handle](Reply reply) {
        if (const auto self = std::static_pointer_cast<MiscModel>(weak.lock()))
            ((*self).*handle)(std::move(reply));
    };
}

} // namespace

void MiscModel::setZeroMQPorts(int pubPort, int subPort)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zmqPubPort = pubPort;
    m_zmqSubPort = subPort;
    m_zmqInited = true;
}

bool MiscModel::isZmqInited() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_zmqInited;
}

QStringList MiscModel::zmqPortArgs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return {QStringLiteral("--subport:%1").arg(m_zmqPubPort),
            QStringLiteral("--pubport:%1").arg(m_zmqSubPort)};
}

void MiscModel::setRelayToken(const QByteArray &token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_relayToken = token;
}

QByteArray MiscModel::relayToken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_relayToken;
}

void MiscModel::setUpgradeReady(bool ready)
{
    m_upgradeReady = ready;
}

ClientConfigRecord MiscModel::clientConfig() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientConfig;
}

std::string MiscModel::varskEncryptData() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_varskEncryptData;
}

void MiscModel::checkForceUpgrade()
{
    removeNeedUpgrade();
    requestConfig(true);
}

void MiscModel::forceUpgrade()
{
    removeNeedUpgrade();
    requestConfig(false);
}

void MiscModel::requestConfig(bool startUpCheck)
{
    LogicRequest().getConfigInit(
        whileAlive(this, startUpCheck ? &MiscModel::onStartUpConfig : &MiscModel::onForcedConfig));
}

void MiscModel::onStartUpConfig(GetAppInitConfgisResp reply)
{
    if (reply.ok) {
        m_configInitRetries = 0;
        if (reply.code == 200)
            applyConfig(reply.data);
        emit sigResponseForceUpgrade();
        // The start-up sequence hears it once in the process's life.
        disconnect(this, &MiscModel::sigResponseForceUpgrade, nullptr, nullptr);
        return;
    }
    SPDLOG_INFO("Http request error.");
    if (m_configInitRetries < kConfigInitRetries) {
        const int times = ++m_configInitRetries;
        SPDLOG_WARN("will retry server request config/init. times{}", times);
        removeNeedUpgrade();
        requestConfig(true);
    } else if (reply.code == kHostNotResolved) {
        emit sigNetworkError();
    }
}

void MiscModel::onForcedConfig(GetAppInitConfgisResp reply)
{
    if (!reply.ok) {
        SPDLOG_INFO("Http request error.");
        if (reply.code == kHostNotResolved)
            emit sigNetworkError();
        return;
    }
    if (reply.code == 200)
        applyConfig(reply.data);
    applyForceUpgrade();
}

// An error reply carries no configuration: only a successful one is applied.
void MiscModel::applyConfig(const ClientConfigRecord &config)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clientConfig = config;
    }
    httpdns::Manager::SetOpen(config.use_httpdns);
    const int newValue = config.sub_channel_hide_function ? 1 : 0;
    int oldValue = -1;
    if (const auto repo = repository()) {
        oldValue = repo->subChannelHideFunctionValue();
        repo->setSubChannelHideFunction(newValue);
    }
    tryCreateStoreShortcut(oldValue, newValue);
}

void MiscModel::applyForceUpgrade()
{
    if (m_upgradeReady) {
        emit sigUpgradeAck();
        return;
    }
    const CommonDataType::UpgradeItemInfo update = clientConfig().windows;
    const bool started = StartUpgradeManager::prepareUpgrade(update.upgrade_url)
                         && StartUpgradeManager::startUpgradeApp(
                             update.latest, update.upgrade_tip, update.package_md5,
                             update.upgrade_url, update.file_name);
    if (!started) {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigForceUpgradeFailed();
    }
}

void MiscModel::tryCreateStoreShortcut(int oldValue, int newValue)
{
    const auto repo = repository();
    if (!repo || repo->storeShortcutCreated() || newValue != 0 || (oldValue != -1 && oldValue != 1))
        return;
    SPDLOG_INFO("store shortcut: transition detected (old={}, new={}), will create", oldValue,
                newValue);
    QString folder = RegTool::getDaskInstalledPath();
    if (folder.isEmpty()) {
        SPDLOG_ERROR("store shortcut: failed to get installed path");
        return;
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString target
        = folder + platform::programFileName(QStringLiteral("ZorvaGamesLauncher.exe"));
    const QString icon = folder + QStringLiteral("uninstall.ico");

    SPDLOG_INFO("store shortcut: creating desktop shortcut");
    removeOtherUsersStoreShortcut(kStoreShortcutName);
    if (createStoreShortcutViaShellLink(target, icon, kStoreLink, kStoreShortcutName)) {
        SPDLOG_INFO("store shortcut: created successfully");
        repo->setStoreShortcutCreated(true);
    } else {
        SPDLOG_WARN("store shortcut: creation failed");
    }
}

bool MiscModel::createStoreShortcutViaShellLink(const QString &target, const QString &icon,
                                                const QString &arguments, const QString &name)
{
    platform::DesktopEntry entry;
    entry.name = name;
    entry.command = QStringList{target, arguments};
    entry.icon = icon;
    entry.executable = true;
    const int separator = target.lastIndexOf(QLatin1Char('/'));
    if (separator >= 0)
        entry.workingDirectory = target.left(separator);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    const auto error = platform::writeDesktopEntry(
        desktop + QLatin1Char('/') + name + QStringLiteral(".desktop"), entry);
    if (error != QFileDevice::NoError) {
        SPDLOG_ERROR("store shortcut: Save failed, hr={:#x}", static_cast<int>(error));
        return false;
    }
    return true;
}

QStringList MiscModel::userProfileHomes()
{
    QStringList homes;
    setpwent();
    while (const passwd *account = getpwent()) {
        if (account->pw_dir && *account->pw_dir)
            homes << QString::fromLocal8Bit(account->pw_dir);
    }
    endpwent();
    homes.removeDuplicates();
    return homes;
}

void MiscModel::removeOtherUsersStoreShortcut(const QString &name, const QStringList &profileHomes)
{
    const QString ownDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (ownDesktop.isEmpty())
        return;
    static const QStringList skipped
        = {QStringLiteral("Public"), QStringLiteral("Default"), QStringLiteral("Default User"),
           QStringLiteral("All Users")};
    for (const QString &home : profileHomes) {
        const QFileInfo profile(home);
        if (!profile.isDir() || skipped.contains(profile.fileName(), Qt::CaseInsensitive))
            continue;
        const QString desktop = QDir::cleanPath(home) + QStringLiteral("/Desktop");
        if (desktop.compare(QDir::cleanPath(ownDesktop), Qt::CaseInsensitive) == 0)
            continue;
        const QString shortcut = desktop + QLatin1Char('/') + name + QStringLiteral(".desktop");
        const QFileInfo file(shortcut);
        if (!file.exists() || file.isDir())
            continue;
        QFile entry(shortcut);
        if (entry.remove())
            SPDLOG_INFO("store shortcut: deleted other user shortcut");
        else
            SPDLOG_WARN("store shortcut: failed to delete other user shortcut, error={}",
                        static_cast<int>(entry.error()));
    }
}

void MiscModel::checkIsE93Device()
{
    try {
        const QString clientIp = getKivClientIp();
        LogicRequest().postClientVarskEncryptData(clientIp.toStdString(),
                                                  whileAlive(this, &MiscModel::onE93Reply));
    } catch (const std::exception &) {
        emit sigResponseCheckClientNetWork();
        SPDLOG_ERROR("checkIsE93Device catch");
    }
}

void MiscModel::onE93Reply(GetVarskEncryptData reply)
{
    if (!reply.ok) {
        SPDLOG_INFO("checkIsE93Device Http request error.");
    } else if (reply.data.is_on_e93_device) {
        // The text is a credential for the account SDK: only its length is logged.
        SPDLOG_INFO("is_on_e93_device = true,varsk_encrypt_data length:{}",
                    reply.data.varsk_encrypt_data.size());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_varskEncryptData = reply.data.varsk_encrypt_data;
    } else {
        SPDLOG_INFO("is_on_e93_device = false");
    }
    emit sigResponseCheckClientNetWork();
}
