// Stands in, in tests and in the local set-up, for the title's self-extracting tool "sfx.exe",
// which the install-while-downloading worker starts once per archive package:
//
//   sfx OWN_PATH INSTALL_FOLDER PACKAGE 10 WINDOW MESSAGE
//
// It finds the 7z archive inside PACKAGE and unpacks it, confined, into INSTALL_FOLDER with the
// install workers' own extraction frame. To WINDOW (a bus handle in decimal) it posts MESSAGE
// (33792): lParam 10 with the percent x 100 in wParam while it works, then lParam 1 on success or
// lParam 0 with the archive layer's code in wParam. It exits 0 after success and 1 otherwise
// (2 when its arguments are wrong).
//
// ZG_SFX_SCRIPT names a file of steps, one a line, that change the run:
//   fail CODE   reports failure with CODE (decimal or 0x...) instead of unpacking, exits 1
//   hang        after the first progress report waits for SIGUSR1, then goes on
//   exit CODE   exits with CODE at once, reporting nothing
// and beside it "<script>.record" gets "pid P", one "arg A" per argument and "report L W" per
// report, appended and flushed.
#include "worker/ExtractCallback.h"
#include "worker/ExtractHandler.h"
#include "zgbus.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <memory>

#include <pthread.h>
#include <unistd.h>

namespace {

constexpr zg_lparam kProgress = 10;
constexpr zg_lparam kSucceeded = 1;
constexpr zg_lparam kFailed = 0;

struct Script
{
    bool fail = false;
    qint64 failCode = 0;
    bool hang = false;
    bool exit = false;
    int exitCode = 0;
    QString recordPath;
};

Script readScript()
{
    Script script;
    const QString path = qEnvironmentVariable("ZG_SFX_SCRIPT");
    if (path.isEmpty())
        return script;
    script.recordPath = path + QStringLiteral(".record");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return script;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words[0] == QLatin1String("fail") && words.size() > 1) {
            script.fail = true;
            script.failCode = words[1].toLongLong(nullptr, 0);
        } else if (words[0] == QLatin1String("hang")) {
            script.hang = true;
        } else if (words[0] == QLatin1String("exit") && words.size() > 1) {
            script.exit = true;
            script.exitCode = words[1].toInt();
        }
    }
    return script;
}

class Extractor : public ExtractHandler
{
public:
    Extractor(const Script &script, zg_hwnd window, uint32_t message)
        : m_script(script)
        , m_window(window)
        , m_message(message)
    {}

    void record(const QString &line) const
    {
        if (m_script.recordPath.isEmpty())
            return;
        QFile file(m_script.recordPath);
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    void report(zg_wparam wParam, zg_lparam lParam) const
    {
        record(QStringLiteral("report %1 %2").arg(lParam).arg(wParam));
        zgbus_post_message(m_window, m_message, wParam, lParam);
    }

    void onTotalSize(quint64 total) override { m_total = total; }
    void onProgress(quint64 completed) override
    {
        const zg_wparam percent = m_total ? zg_wparam(completed * 10000 / m_total) : 10000;
        // A report per whole percent keeps the window's queue short.
        if (m_reported && percent < m_last + 100 && percent != 10000)
            return;
        m_reported = true;
        m_last = percent;
        report(percent, kProgress);
        if (m_script.hang && !m_released) {
            sigset_t usr1;
            sigemptyset(&usr1);
            sigaddset(&usr1, SIGUSR1);
            int signal = 0;
            sigwait(&usr1, &signal);
            m_released = true;
        }
    }
    void onFile(const QString &) override {}

private:
    const Script &m_script;
    zg_hwnd m_window;
    uint32_t m_message;
    quint64 m_total = 0;
    bool m_reported = false;
    bool m_released = false;
    zg_wparam m_last = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Blocked from the start, so that a release sent early is not lost.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, nullptr);
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const Script script = readScript();
    bool windowOk = false;
    bool messageOk = false;
    const zg_hwnd window = arguments.value(4).toULongLong(&windowOk);
    const uint32_t message = arguments.value(5).toUInt(&messageOk);
    Extractor extractor(script, window, message);
    extractor.record(QStringLiteral("pid %1").arg(getpid()));
    for (const QString &argument : arguments)
        extractor.record(QStringLiteral("arg ") + argument);
    if (arguments.size() != 6 || !windowOk || !messageOk)
        return 2;
    if (script.exit)
        return script.exitCode;
    if (script.fail) {
        extractor.report(zg_wparam(script.failCode), kFailed);
        return 1;
    }
    bool corrupt = false;
    QString text;
    const int32_t result
        = extractArchiveWithCallback(arguments[2], arguments[1], corrupt, text,
                                     std::make_unique<CExtractCallbackImp>(&extractor));
    if (result != ExtractResult::kOk) {
        QTextStream(stderr) << "sfx: " << arguments[2] << ": " << text << '\n';
        extractor.report(zg_wparam(uint32_t(result)), kFailed);
        return 1;
    }
    extractor.report(0, kSucceeded);
    return 0;
}
