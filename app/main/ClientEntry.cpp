#include "ClientEntry.h"

#include "AppIdentity.h"
#include "SpdLog.h"
#include "AppSingleton.h"
#include "AppUserModel.h"
#include "FileNames.h"
#include "KivApplication.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "QCefContext.h"
#include "RepositoryModel.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <exception>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UINT kActivateMessage = 2025;

QString clientProgram()
{
    return platform::programFileName(QStringLiteral("ZorvaGamesInstaller.exe"));
}

bool ownedByThisUser(quint32 pid)
{
    struct stat st;
    const QByteArray path = "/proc/" + QByteArray::number(pid);
    return ::stat(path.constData(), &st) == 0 && st.st_uid == ::geteuid();
}

// The process that has the id, opened, when it is a client process of this user other than this
// one; null otherwise. Opening the checked entry confirms its start time, so the checks and the
// handle concern one process even when the id has been given out again meanwhile.
std::unique_ptr<platform::ProcessHandle> openOtherClientOfThisUser(quint32 pid)
{
    if (pid == quint32(::getpid()))
        return nullptr;
    const auto layer = platform::ProcessLayer::instance();
    const auto entry = layer->process(pid);
    if (!entry || entry->exeName.compare(clientProgram(), Qt::CaseInsensitive) != 0
        || !ownedByThisUser(pid))
        return nullptr;
    int error = 0;
    return layer->open(*entry, &error);
}

quint32 firstOtherClientOfThisUser()
{
    for (const quint32 pid : Util::getPidsOfExecutable(clientProgram(), false)) {
        if (openOtherClientOfThisUser(pid))
            return pid;
    }
    return 0;
}

// The program's folder, before the application object exists.
QString programFolder()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// Without its runtime folder the client has no single-instance guard and no windows on the bus:
// it says why (the folder, its mode, what it must be) in the log and on screen, and ends.
int refuseToRun(const QString &reason)
{
    initSpdLog();
    SPDLOG_ERROR("cannot run: {}", reason.toStdString());
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("KIV", "can-not-run"),
                    reason, QMessageBox::Ok);
    box.exec();
    unInitSpdLog();
    return int(ERROR_BAD_ENVIRONMENT);
}

bool restartRequested(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption restart(QStringLiteral("restart"));
    parser.addOption(restart);
    parser.parse(arguments); // unknown arguments are ignored
    return parser.isSet(restart);
}

} // namespace

void setApplicationAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // The web views share OpenGL contexts; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Web-command links ("zorvagame://...") reach the views' navigation hook unchanged.
    QCefContext::registerUrlScheme(QByteArrayLiteral("zorvagame"));
    platform::setDefaultSettingsFormat();
    platform::setApplicationNames();
    if (QFileInfo::exists(programFolder() + QStringLiteral("/../QtRender.txt")))
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
}

HWND findRunningInstanceWindow(const ApplicationSingleton &singleton)
{
    const quint32 pid = singleton.primaryPid() > 0 ? quint32(singleton.primaryPid())
                                                   : firstOtherClientOfThisUser();
    return pid ? Util::findProcessWindow(pid) : 0;
}

bool activateRunningInstance(const ApplicationSingleton &singleton)
{
    const HWND window = findRunningInstanceWindow(singleton);
    return window && platform::WindowBus::postMessage(window, kActivateMessage, 0, 0);
}

QString handOverFromRunningInstance(const ApplicationSingleton &singleton,
                                    const QStringList &arguments)
{
    if (const HWND window = findRunningInstanceWindow(singleton)) {
        platform::WindowBus::postMessage(window, WM_QUIT, 0, 0);
        const quint32 self = quint32(::getpid());
        const qint64 parent = Util::getParentProcessId(self);
        if (parent > 0 && quint32(parent) != self
            && Util::getProcessName(quint32(parent)) == Util::getProcessName(self)) {
            Util::waitProcessExit(quint32(parent), 4000, 0);
            Util::killProcessesOfExecutable(clientProgram(), 0, 0, false, true);
        }
    }

    QString handOver;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1String("--pid=")))
            continue;
        const qint64 pid = argument.section(QLatin1Char('='), 1, 1).toLongLong();
        if (pid < 1)
            break;
        // Only a client process of this user is ended; anything else counts as not opened.
        const auto process = openOtherClientOfThisUser(quint32(pid));
        if (!process) {
            handOver += QStringLiteral(" | OpenProcess false");
            break;
        }
        handOver += QStringLiteral(" | OpenProcess true");
        errno = 0;
        const bool terminated = process->terminate();
        handOver += QStringLiteral(" | TerminateProcess last error %1").arg(terminated ? 0 : errno);
        break;
    }
    return handOver;
}

int clientMain(int argc, char **argv)
{
    Util::AppIdentity::setProcessAppUserModelId();
    setApplicationAttributes();
    KivApplication app(argc, argv);
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->setUpgradeInstallerStatus();

    QString handOver;
    auto *singleton = new ApplicationSingleton; // lives until the process ends
    if (singleton->error() == ERROR_BAD_ENVIRONMENT)
        return refuseToRun(singleton->errorString());
    if (singleton->isSecondary()) {
        if (!restartRequested(app.arguments())) {
            if (!activateRunningInstance(*singleton)) {
                QMessageBox box(
                    QMessageBox::Information, QCoreApplication::translate("KIV", "can-not-run"),
                    QCoreApplication::translate("KIV", "an-instance-is-running"), QMessageBox::Ok);
                box.exec();
            }
            return 0;
        }
        handOver = handOverFromRunningInstance(*singleton, app.arguments());
        // The old instance's guard goes with it; this instance takes it over then.
        singleton->takeOverWhenFree();
    }

    try {
        app.initialize();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Fatal: unhandled exception in initialize(): %s\n", e.what());
        return 1;
    }
    SPDLOG_INFO("{}", handOver.toStdString());
    app.startup(argc, argv);
    const int result = app.exec();
    SPDLOG_INFO("[restart] exec code {} ", result);
    return result;
}
