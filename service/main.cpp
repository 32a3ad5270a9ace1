#include "main.h"

#include "AppInitialization.h"
#include "DesktopEntry.h"
#include "EventLog.h"
#include "FileNames.h"
#include "Locations.h"
#include "PublicWebSite.h"
#include "RegTool.h"
#include "SpdLog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextCodec>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace service {
namespace {

const QString kServiceName = QStringLiteral("ZorvaGamesService");
constexpr std::uint32_t kEventId = 0xC0020001;
// The event text's buffer, in UTF-16 units with the terminator.
constexpr int kEventTextUnits = 80;
constexpr int kLoggedCycles = 100;

QString gameFile(int gameId, const QString &name)
{
    return serviceDataFolder() + QStringLiteral("games/") + QString::number(gameId)
           + QLatin1Char('/') + name;
}

// A folder name read as strtol reads it; raises without leading digits or outside 32 bits.
int gameIdOf(const QString &name)
{
    const QByteArray bytes = name.toUtf8();
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(bytes.constData(), &end, 10);
    if (end == bytes.constData() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        throw std::invalid_argument("not a game id");
    return int(value);
}

std::string member(const nlohmann::json &install, const char *name)
{
    return install.at(name).get<std::string>();
}

} // namespace

QString serviceDataFolder()
{
    return platform::machineRoot() + QLatin1Char('/') + kServiceName + QLatin1Char('/');
}

QString uninstallKeyPath(int gameId)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/applications/zorvagames-game-%1.desktop").arg(gameId);
}

QString platformInstallPath()
{
    return RegTool::getInstallLocation(false, RegTool::kUninstallKey);
}

void forEachGameFolder(const std::function<void(int)> &callback)
{
    const QDir drop(serviceDataFolder() + QStringLiteral("games"));
    for (const QString &name : drop.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        try {
            const int gameId = gameIdOf(name);
            if (gameId != 0)
                callback(gameId);
        } catch (...) {
            // A bad name or a failed pass leaves the folder for the next cycle.
        }
    }
}

nlohmann::json readInstallFile(int gameId)
{
    std::ifstream file(QFile::encodeName(gameFile(gameId, QStringLiteral("install"))).toStdString());
    if (!file) {
        SPDLOG_ERROR("open install file error because it is not exist game id {}", gameId);
        return nullptr;
    }
    nlohmann::json install = nlohmann::json::parse(file);
    SPDLOG_INFO("{}", install.dump());
    return install;
}

QString utf8ToWide(const std::string &text)
{
    QTextCodec::ConverterState state;
    const QString wide = QTextCodec::codecForName("UTF-8")->toUnicode(text.data(), int(text.size()),
                                                                        &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        throw std::runtime_error("Failed converting UTF-8 string to UTF-16");
    return wide;
}

void writeReg(int gameId)
{
    const nlohmann::json install = readInstallFile(gameId);
    if (install.is_null() || install.empty()) {
        SPDLOG_INFO("no content in json, gameid {}", gameId);
        return;
    }
    if (!install.is_object())
        throw std::invalid_argument("install file is not an object");
    const QString displayName = utf8ToWide(member(install, "DisplayName"));
    const QString displayIcon = utf8ToWide(member(install, "DisplayIcon"));
    const QString publisher = utf8ToWide(member(install, "Publisher"));
    const QString platformFolder = platformInstallPath();
    if (platformFolder.isEmpty()) {
        SPDLOG_INFO("platform not install?");
        return;
    }
    const QString uninstallCommand
        = QStringLiteral("\"%1%2\" zorvagames://uninstall/?gameId=%3")
              .arg(platformFolder,
                   platform::programFileName(QStringLiteral("ZorvaGamesLauncher.exe")))
              .arg(gameId);
    writeEntryValues(gameId, displayName, displayIcon, uninstallCommand, publisher);
}

void writeEntryValues(int gameId, const QString &displayName, const QString &displayIcon,
                      const QString &uninstallCommand, const QString &publisher)
{
    const QString launcher = platformInstallPath()
                             + platform::programFileName(QStringLiteral("ZorvaGamesLauncher.exe"));
    const QString site = Util::publicWebSite();
    platform::DesktopEntry entry;
    entry.name = platform::withoutControlCharacters(displayName);
    entry.icon = platform::withoutControlCharacters(displayIcon);
    entry.command = QStringList{launcher, QStringLiteral("--gameId=%1").arg(gameId)};
    entry.actions = {{QStringLiteral("uninstall"), QStringLiteral("Uninstall"),
                      QStringList{launcher,
                                  QStringLiteral("zorvagames://uninstall/?gameId=%1").arg(gameId)}}};
    entry.extraKeys = {
        {QStringLiteral("X-ZorvaGames-UninstallString"),
         platform::withoutControlCharacters(uninstallCommand)},
        {QStringLiteral("X-ZorvaGames-Publisher"),
         publisher.isEmpty() ? QStringLiteral("Orlimar")
                             : platform::withoutControlCharacters(publisher)},
        {QStringLiteral("X-ZorvaGames-HelpLink"), site},
        {QStringLiteral("X-ZorvaGames-UrlInfoAbout"), site},
    };
    const QString file = uninstallKeyPath(gameId);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (const auto error = platform::writeDesktopEntry(file, entry); error != QFileDevice::NoError)
        SPDLOG_WARN("game entry {} not written, error {}", file.toStdString(), int(error));
}

bool hasUninstallMarker(int gameId)
{
    QFile marker(gameFile(gameId, QStringLiteral("uninstall")));
    return marker.open(QIODevice::ReadOnly);
}

void removeGameEntry(int gameId)
{
    if (!hasUninstallMarker(gameId))
        return;
    QFile::remove(uninstallKeyPath(gameId));
    deleteGameFile(gameId, QStringLiteral("uninstall"));
}

void deleteGameFile(int gameId, const QString &name)
{
    QFile::remove(gameFile(gameId, name));
}

void installPass()
{
    forEachGameFolder([](int gameId) {
        writeReg(gameId);
        deleteGameFile(gameId, QStringLiteral("install"));
    });
}

void uninstallPass()
{
    forEachGameFolder(removeGameEntry);
}

QString svcErrorText(const QString &function, int error)
{
    QString text = QStringLiteral("%1 failed with %2").arg(function).arg(error);
    text.truncate(kEventTextUnits - 1);
    if (!text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
        text.chop(1);
    return text;
}

void reportSvcError(const QString &function, int error)
{
    platform::EventLogLayer::instance()->reportError(kServiceName, kEventId,
                                                     {kServiceName, svcErrorText(function, error)});
}

void StopEvent::set()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
    m_changed.notify_all();
}

bool StopEvent::isSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool StopEvent::wait(int ms) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_set; });
}

void StopEvent::wait() const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_set; });
}

Service::Service(ServiceOptions options) : m_options(std::move(options)) {}

int Service::run()
{
    SPDLOG_INFO("start service");
    const int result = platform::ServiceManagerLayer::instance()->dispatch(kServiceName,
                                                                           [this] { SvcMain(); });
    if (result != 0)
        reportSvcError(QStringLiteral("StartServiceCtrlDispatcher"), result);
    return 0;
}

void Service::setSvcStatus(std::uint32_t state, std::uint32_t exitCode, std::uint32_t waitHint)
{
    m_status.currentState = state;
    m_status.win32ExitCode = exitCode;
    m_status.waitHint = waitHint;
    m_status.controlsAccepted = state == platform::kServiceStartPending ? 0 : platform::kServiceAcceptStop;
    m_status.checkPoint = state == platform::kServiceRunning || state == platform::kServiceStopped
                              ? 0
                              : m_checkPoint++;
    platform::ServiceManagerLayer::instance()->setStatus(m_status);
}

void Service::SvcMain()
{
    const auto manager = platform::ServiceManagerLayer::instance();
    if (!manager->registerHandler(kServiceName, [this](std::uint32_t control) {
            SvcControlHandler(control);
        })) {
        reportSvcError(QStringLiteral("RegisterServiceCtrlHandler"), errno);
        SPDLOG_ERROR("RegisterServiceCtrlHandler error");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_statusMutex);
        setSvcStatus(platform::kServiceStartPending, 0, 3000);
        setSvcStatus(platform::kServiceRunning, 0, 0);
    }
    if (m_stopWhileStarting)
        SvcControlHandler(platform::kServiceControlStop);

    std::thread worker;
    try {
        worker = std::thread([this] { ServiceWorkerThread(); });
    } catch (const std::system_error &error) {
        std::printf("CreateThread returned error: %ld\n", long(error.code().value()));
        std::fflush(stdout);
        std::lock_guard<std::mutex> lock(m_statusMutex);
        setSvcStatus(platform::kServiceStopped, std::uint32_t(error.code().value()), 0);
        return;
    }
    m_stop.wait();
    worker.join();
    std::lock_guard<std::mutex> lock(m_statusMutex);
    setSvcStatus(platform::kServiceStopped, 0, 0);
}

void Service::SvcControlHandler(std::uint32_t control)
{
    if (control != platform::kServiceControlStop)
        return;
    std::lock_guard<std::mutex> lock(m_statusMutex);
    // A stop before RUNNING was reported is not accepted yet; SvcMain takes it up right after.
    if (m_status.currentState != platform::kServiceRunning) {
        if (m_status.currentState != platform::kServiceStopPending)
            m_stopWhileStarting = true;
        return;
    }
    setSvcStatus(platform::kServiceStopPending, 0, 0);
    m_stop.set();
}

int Service::ServiceWorkerThread()
{
    while (!m_stop.isSet()) {
        if (m_stop.wait(m_options.waitMs))
            continue;
        m_options.cycle();
        if (m_cycles++ < kLoggedCycles)
            SPDLOG_INFO("exec {}", m_cycles);
    }
    return 0;
}

int run()
{
    initServiceLog();
    const int result = Service().run();
    unInitSpdLog();
    return result;
}

} // namespace service
