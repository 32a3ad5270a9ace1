/*
 * Starts the client as a detached process and guards against one that keeps failing to start. The
 * guard is a status and an error count in the settings store, which the client process writes as
 * well. openDaskApp() leads: it needs a game id and an install folder, opens the download page
 * when there is no folder, and then lets the two numbers choose between client and repair program.
 * The start itself passes a list of arguments; the quoted command line is built for the log only.
 */
#include "DaskApp.h"

#include "FileNames.h"
#include "PublicWebSite.h"
#include "RegTool.h"
#include "SettingsStore.h"
#include "ShellLayer.h"

#include <QProcess>
#include <QStringList>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <climits>

namespace launcher {
namespace {

const QString kStatusKey = QStringLiteral("upgrade/installerStatus");
const QString kErrorCountKey = QStringLiteral("upgrade/installerErrorCount");

int readUpgradeNumber(const QString &key)
{
    // A fresh store: the client writes it from another process.
    return readNumber(settings::SettingsStore().value(key).toString());
}

// Holds backslashes back until the next character is known, since they need escaping only before a
// quote. Before a quote n of them become 2n + 1, the extra one escaping the quote; at the end they
// become 2n, because the closing quote follows; elsewhere they stay n. So one backslash and a
// quote come out as three backslashes and a quote.
QString quoted(const QString &argument)
{
    QString result = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        result += QString(c == QLatin1Char('"') ? 2 * backslashes + 1 : backslashes,
                          QLatin1Char('\\'));
        backslashes = 0;
        result += c;
    }
    result += QString(2 * backslashes, QLatin1Char('\\'));
    return result + QLatin1Char('"');
}

// Logs the outcome; true when started.
bool startClient(const QString &program, const QStringList &arguments, const QString &folder)
{
    // Cleared so that the log line below can't show an older error; if it is still 0 after a
    // failed start, ENOENT is logged instead.
    errno = 0;
    if (QProcess::startDetached(program, arguments, folder)) {
        SPDLOG_INFO("CreateProcessW SUCC");
        return true;
    }
    SPDLOG_INFO("code={}", errno ? errno : ENOENT);
    return false;
}

void openDownloadPage()
{
    const QString site = Util::publicWebSite();
    if (site.isEmpty())
        return;
    const QString page = site + QStringLiteral("/web/download-client");
    if (const int code = platform::ShellLayer::instance()->openUrl(page); code != 0)
        SPDLOG_ERROR("open {} failed, code={}", page.toStdString(), code);
}

} // namespace

bool writeUserRegistryText(const QString &key, const QString &text)
{
    settings::SettingsStore store;
    store.setValue(key, text);
    return store.sync();
}

QString clientProgram(const QString &installFolder)
{
    const QString version = RegTool::getInstallerVersion();
    // `installFolder` has to end with a slash, as nothing is put between it and the next part:
    // "/opt/z/" with version "1.2" gives "/opt/z/1.2/" and the file name.
    return installFolder + (version.isEmpty() ? QString() : version + QLatin1Char('/'))
           + platform::programFileName(QStringLiteral("ZorvaGamesInstaller.exe"));
}

QStringList clientArguments(const QString &gameId, const QString &webParameter)
{
    QStringList arguments{QStringLiteral("-g"), gameId};
    if (!webParameter.isEmpty())
        arguments << QStringLiteral("-w") << webParameter;
    return arguments;
}

int readNumber(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    // On overflow strtoll returns its own 64-bit limit, and the clamp below then brings the value
    // into int range: "3000000000" gives 2147483647 and not a wrapped negative number.
    const long long value = std::strtoll(bytes.constData(), nullptr, 10);
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

int readInstallerStatus()
{
    return readUpgradeNumber(kStatusKey);
}

int readInstallerErrorCount()
{
    return readUpgradeNumber(kErrorCountKey);
}

bool writeInstallerStatus(int status)
{
    return writeUserRegistryText(kStatusKey, QString::number(status));
}

bool writeInstallerErrorCount(int count)
{
    return writeUserRegistryText(kErrorCountKey, QString::number(count));
}

QString quotedCommandLine(const QString &program, const QString &gameId, const QString &webParameter)
{
    QString line = quoted(program) + QStringLiteral(" -g ") + quoted(gameId);
    if (!webParameter.isEmpty())
        line += QStringLiteral(" -w ") + quoted(webParameter);
    return line;
}

bool openDaskApp(const QString &gameId, const QString &webParameter)
{
    if (gameId.isEmpty()) {
        SPDLOG_ERROR("will open zorvagamesinstall.exe, but game id is empty, something must wrong");
        return false;
    }
    const QString folder = RegTool::getDaskInstalledPath();
    if (folder.isEmpty()) {
        SPDLOG_ERROR("zorvagamesinstall.exe path not found, something must wrong");
        openDownloadPage();
        return false;
    }
    // Status 1 is the mark of an earlier start that has not been cleared since. If it stays, the
    // calls go like this: the first finds 0 and sets 1; the second finds 1 with count 0, raises
    // the count to 1 and still starts the client; the third finds 1 with count 1 and starts the
    // repair.
    if (readInstallerStatus() == 1) {
        const int count = readInstallerErrorCount();
        if (count > 0) {
            // Both are reset before the repair is tried, so the next call goes for the client
            // again, whatever became of the repair.
            writeInstallerStatus(0);
            writeInstallerErrorCount(0);
            const QString repair
                = folder + platform::programFileName(QStringLiteral("ZorvaGamesRepair.exe"));
            SPDLOG_ERROR("startRepair:{}", quoted(repair).toStdString());
            return QProcess::startDetached(repair, {}, folder);
        }
        writeInstallerErrorCount(count + 1);
    }
    // Set before the start, so that a client that ends early leaves the mark behind for the next
    // call.
    writeInstallerStatus(1);

    const QString client = clientProgram(folder);
    SPDLOG_INFO("filePath={}", quotedCommandLine(client, gameId, webParameter).toStdString());
    SPDLOG_INFO("daskPath={}", folder.toStdString());
    return startClient(client, clientArguments(gameId, webParameter), folder);
}

} // namespace launcher
