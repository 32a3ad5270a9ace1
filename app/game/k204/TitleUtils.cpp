#include "TitleUtils.h"

#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "Registry.h"
#include "ReplyParsing.h"
#include "SystemInfo.h"
#include "utils/MD5.h"
#include "utils/PPGFileHelper.h"
#include "utils/PathJoin.h"
#include "utils/PipelineTiming.h"
#include "utils/TitlePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxProcesses = 5;
constexpr qint64 kMd5Block = 16384;
constexpr int kRenameLineRead = 512; // at most 511 characters per read
constexpr int kEngineCopyAttempts = 3;
constexpr unsigned kKillSettleMs = 3000;

struct ChannelBinFolder
{
    const char *library; // in the game's binaries folder
    const char *binFolder;
};
constexpr ChannelBinFolder channelBinFolders[] = {
    {"Orlimar.Kiv.Pay.dll", "bin_zorvan"},
    {"VarskCloudGameCloud.dll", "bin_cloud_orlimar"},
    {"VarskTolv.dll", "bin_orlimar"},
};

std::string logText(const QString &value)
{
    return value.toStdString();
}

void reportPatchError(int edition, const QString &logContent, const QString &reason)
{
    postLauncherReport(edition, QStringLiteral("LAUNCHER_ERROR"), logContent,
                       QStringLiteral("StatePatch"), 80, reason);
}

// Logs and reports a failed step of CheckCopyDirectory; false.
bool copyDirectoryFailed(int edition, const std::string &logLine, const QString &reportText)
{
    SPDLOG_ERROR("{}", logLine);
    reportPatchError(edition, QStringLiteral("[StatePatch] CopyDirectory ") + reportText,
                     QStringLiteral("CopyDirectoryError"));
    return false;
}

// Ends up to five processes of `path`, the caller's own left out when `spareCaller`; logs each.
void killProcessesOf(const QString &path, bool spareCaller)
{
    SPDLOG_INFO("check client process [{}]", logText(path));
    if (!QFileInfo::exists(path)) {
        SPDLOG_INFO("client process [{}] file not exists ret[{}]", logText(path), -1);
        return;
    }
    const auto own = static_cast<quint32>(QCoreApplication::applicationPid());
    for (const quint32 pid : EnumProcessByImage(path, kMaxProcesses)) {
        if (spareCaller && pid == own)
            continue;
        KillProcessByPid(pid, 0);
        SPDLOG_INFO("kill [{}] process:{}", logText(path), pid);
    }
}

// A line of "rename.txt" split into the old relative path and the new name; false, with the
// reason, when the line must not be applied.
bool parseRenameLine(const QString &line, QString &oldPath, QString &newName, QString &reason)
{
    const int bar = line.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        reason = QStringLiteral("no new name");
        return false;
    }
    oldPath = line.left(bar);
    const int end = line.indexOf(QLatin1Char('|'), bar + 1);
    newName = line.mid(bar + 1, end < 0 ? -1 : end - bar - 1);
    if (!isConfinedRelativePath(oldPath)) {
        reason = QStringLiteral("the path leaves the game folder");
        return false;
    }
    // One element: not empty, ".", ".." or anything with a separator.
    if (!isConfinedRelativePath(newName)
        || nativeRelativePath(newName).contains(QLatin1Char('/'))) {
        reason = QStringLiteral("the new name is not a file name");
        return false;
    }
    return true;
}

} // namespace

bool CheckCopyDirectory(int edition, const QString &source, const QString &target)
{
    const QFileInfo folder(source);
    if (!folder.isDir() || !folder.isReadable())
        return copyDirectoryFailed(
            edition, fmt::format("CopyDirectory 查找文件失败 [ {} ]", logText(source)),
            QStringLiteral("find file fail, [ %1 ]").arg(source));
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString from = joinPath(source, entry.fileName());
        const QString to = joinPath(target, entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            if (!CheckCopyDirectory(edition, from, to))
                return copyDirectoryFailed(
                    edition,
                    fmt::format("CopyDirectory 子目录失败 [ {} ] to [ {} ]", logText(from),
                                logText(to)),
                    QStringLiteral("copy sub dir fail, [ %1 ] to [ %2 ]").arg(from, to));
        } else if (!isSameFile(from, to) && !PPGFileHelper::CopyFileExW(from, to)) {
            return copyDirectoryFailed(
                edition,
                fmt::format("CopyDirectory 文件失败 [ {} ] to [ {} ]", logText(from), logText(to)),
                QStringLiteral("copy file fail, [ %1 ] to [ %2 ]").arg(from, to));
        }
    }
    return true;
}

bool isSameFile(const QString &source, const QString &target)
{
    QFile from(source);
    QFile to(target);
    if (!to.exists() || !from.open(QIODevice::ReadOnly) || !to.open(QIODevice::ReadOnly))
        return false;
    if (from.size() != to.size())
        return false;
    return fileMd5Hex(from, from.size()) == fileMd5Hex(to, to.size());
}

QString fileMd5Hex(QIODevice &file, qint64 length)
{
    MD5 md5;
    for (qint64 done = 0; done < length;) {
        const QByteArray block = file.read(std::min(kMd5Block, length - done));
        if (block.isEmpty())
            break;
        md5.update(block.constData(), static_cast<std::size_t>(block.size()));
        done += block.size();
    }
    std::uint8_t digest[MD5::kDigestSize];
    md5.final(digest);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest), MD5::kDigestSize).toHex());
}

namespace {

// The executable's canonical path, else its clean absolute path.
QString imageKey(const QString &imagePath)
{
    const QFileInfo image(imagePath);
    const QString canonical = image.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(image.absoluteFilePath()) : canonical;
}

} // namespace

QList<quint32> EnumProcessByImage(const QString &imagePath, int maxCount)
{
    SPDLOG_INFO("EnumProcessByImage [{}] begin.", logText(imagePath));
    if (imagePath.isEmpty())
        return {};
    return Util::getPidsOfExecutable(imageKey(imagePath), true).mid(0, qMax(0, maxCount));
}

bool isProcessOfImage(quint32 pid, const QString &imagePath)
{
    if (pid == 0 || imagePath.isEmpty())
        return false;
    const auto process = platform::ProcessLayer::instance()->process(pid);
    return process && process->canBeOpened() && imageKey(process->imagePath) == imageKey(imagePath);
}

void KillProcessByPid(quint32 pid, int waitMs)
{
    if (pid == 0)
        return;
    const bool ended = Util::waitProcessExit(pid, waitMs, kKillSettleMs);
    SPDLOG_INFO("KillProcessByPid [{}] {}.", pid, ended ? "ended" : "still running");
}

bool isGameClientRunning(const QString &gameFolder)
{
    QString path = joinPath(gameFolder, QLatin1String(TitlePaths::gameExe));
    if (!QFileInfo::exists(path))
        path = joinPath(gameFolder, QLatin1String(TitlePaths::clientExe));
    if (!QFileInfo::exists(path))
        return false;
    return !EnumProcessByImage(path, kMaxProcesses).isEmpty();
}

void killClientProcess(const QString &gameFolder, const QString &launcherFolder)
{
    killProcessesOf(joinPath(launcherFolder, QLatin1String(TitlePaths::launcherExe)), true);
    killProcessesOf(joinPath(gameFolder, QLatin1String(TitlePaths::gameExe)), true);
    killProcessesOf(joinPath(gameFolder, QLatin1String(TitlePaths::clientExe)), true);
}

void killGameProcess(const QString &path)
{
    killProcessesOf(path, false);
}

void killProcessesByImage(int edition, const QString &path)
{
    LauncherConfig::instanceOf(edition)->stopGameProcess();
    if (!QFileInfo::exists(path))
        return;
    for (const quint32 pid : EnumProcessByImage(path, kMaxProcesses))
        KillProcessByPid(pid, 0);
}

QString GetGPUName()
{
    const QList<Util::GpuAdapterInfo> adapters = Util::getGpuNames();
    if (adapters.isEmpty()) {
        const QString name = readGpuNameFromRegistry();
        SPDLOG_INFO("GetGPUName from register: {}", logText(name));
        return name;
    }
    const Util::GpuAdapterInfo *largest = &adapters.first();
    for (const Util::GpuAdapterInfo &adapter : adapters) {
        if (adapter.dedicatedVideoMemoryMB >= largest->dedicatedVideoMemoryMB)
            largest = &adapter;
    }
    SPDLOG_INFO("GetGPUName from win32: {}", logText(largest->name));
    return largest->name;
}

QString readGpuNameFromRegistry()
{
    const QString displayClass = QStringLiteral(
        "SYSTEM\\ControlSet001\\Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}");
    qint64 best = -1;
    QString name;
    for (int i = 0; i <= 5; ++i) {
        const platform::RegistryKey adapter(platform::RegistryHive::LocalMachine,
                                            displayClass + QStringLiteral("\\000%1").arg(i));
        if (!adapter.exists())
            continue;
        const quint64 size
            = std::max<quint64>(adapter.dword(QStringLiteral("HardwareInformation.MemorySize")),
                                adapter.qword(QStringLiteral("HardwareInformation.qwMemorySize")));
        if (static_cast<qint64>(size) >= best) {
            name = adapter.string(QStringLiteral("HardwareInformation.AdapterString"));
            best = static_cast<qint64>(size);
        }
    }
    return name;
}

bool SetHiDPIAware(const QString &executablePath, bool tildeForm)
{
    const QString value
        = tildeForm ? QStringLiteral("~ HIGHDPIAWARE") : QStringLiteral("HIGHDPIAWARE");
    platform::RegistryKey layers(
        platform::RegistryHive::CurrentUser,
        QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"));
    if (layers.string(executablePath) == value) {
        SPDLOG_INFO("HiDPIAware exist and read success: [{}]", logText(executablePath));
        return true;
    }
    if (layers.setString(executablePath, value)) {
        SPDLOG_INFO("SetHiDPIAware success: [{}]", logText(executablePath));
        return true;
    }
    SPDLOG_ERROR("SetHiDPIAware fail [{}], error code: {}", logText(executablePath), errno);
    return false;
}

bool parseJsonObj(const QString &text, QJsonObject &out)
{
    QJsonParseError error;
    const QJsonDocument document = replyparsing::parseDocument(text.toLocal8Bit(), &error);
    if (error.error != QJsonParseError::NoError) {
        SPDLOG_ERROR("progress json fail: jsondata: {} errorString:{}", text.toStdString(),
                     error.errorString().toStdString());
        return false;
    }
    if (!document.isObject()) {
        SPDLOG_ERROR("onProgress Json NoObject, jsondata:{}", text.toStdString());
        return false;
    }
    out = document.object();
    return true;
}

void renameFiles(const QString &gameFolder, const QString &listFolder)
{
    QFile list(joinPath(listFolder, QStringLiteral("rename.txt")));
    if (!list.exists())
        return;
    SPDLOG_INFO("rename access");
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!list.atEnd()) {
        QString line = QString::fromUtf8(list.readLine(kRenameLineRead));
        line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        if (line.isEmpty())
            continue;
        QString oldRelative, newName, reason;
        if (!parseRenameLine(line, oldRelative, newName, reason)) {
            SPDLOG_WARN("rename line refused: {}: {}", logText(line), logText(reason));
            continue;
        }
        const QString oldPath = joinPath(gameFolder, oldRelative);
        if (!QFileInfo::exists(oldPath))
            continue;
        const QString newPath = joinPath(QFileInfo(oldPath).path(), newName);
        if (std::rename(QFile::encodeName(oldPath).constData(),
                        QFile::encodeName(newPath).constData())
            == 0)
            SPDLOG_INFO("change filename success.");
        else
            SPDLOG_ERROR("change filename fail, error code:{}", errno);
    }
}

QString formatRemainingTime(qint64 seconds)
{
    if (seconds >= 172800)
        return QStringLiteral("--:--:--");
    const qint64 s = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void updateEngine(int edition, const QString &gameFolder)
{
    if (QFileInfo::exists(joinPath(
            gameFolder, QStringLiteral("Client\\Documents\\Patch\\Misc\\contentfootprint"))))
        return;
    QString binFolder = QStringLiteral("bin_zorvan");
    for (const ChannelBinFolder &row : channelBinFolders) {
        const QString library
            = joinPath(joinPath(gameFolder, QLatin1String(TitlePaths::binariesFolder)),
                       QLatin1String(row.library));
        const bool found = QFileInfo::exists(library);
        SPDLOG_INFO("Find Channel dll:{}  result:{}", logText(library), found);
        if (found) {
            binFolder = QLatin1String(row.binFolder);
            break;
        }
    }
    const QString source
        = joinPath(joinPath(joinPath(gameFolder, QLatin1String(TitlePaths::patchFolder)),
                            QStringLiteral("Bin")),
                   binFolder);
    if (!QFileInfo::exists(source))
        return;
    const QString target = joinPath(gameFolder, QString());
    SPDLOG_INFO("copy engine files from [{}] to [{}]", logText(source), logText(target));
    for (int attempt = 1; attempt <= kEngineCopyAttempts; ++attempt) {
        if (CheckCopyDirectory(edition, source, target)) {
            SPDLOG_INFO("copy engine files success.");
            return;
        }
        if (attempt < kEngineCopyAttempts)
            QThread::msleep(
                static_cast<unsigned long>(pipelinePeriodMs(PipelinePeriod::CopyRetryPause)));
    }
    const int error = errno;
    SPDLOG_ERROR("copy engine files FAILED, error code={}.", error);
    reportPatchError(
        edition, QStringLiteral("[StatePatch] copy engine files FAILED, error code=%1.").arg(error),
        QStringLiteral("UpdateEngineError"));
}
