// What the player's road needs around the client: the installed client's process with its output
// kept, and the screen it shows on, with the player's mouse and keyboard.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileSystemWatcher>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// The client as the player starts it, and the client that takes its place (one the launcher
// starts, one restarted after a language switch or an update): each writes into one file, which
// outlives the run and is read back for the waits as it grows.
class RoadClient
{
public:
    RoadClient();
    ~RoadClient();
    RoadClient(const RoadClient &) = delete;
    RoadClient &operator=(const RoadClient &) = delete;

    // Starts `program` writing into `outputFile`, emptied first.
    bool start(const QString &program, const QProcessEnvironment &environment,
               const QString &outputFile);
    // The file the client writes into: what starts a client for the road writes there too.
    QString outputFile() const { return m_file.fileName(); }
    // Follows the program named `name` of this test's home other than the one followed so
    // far, once it runs (read on the output file's growth: what starts it writes there); false
    // when none starts within `boundMs`.
    bool follow(const QString &name, int boundMs = 60000);
    // Asks the client to end, as the desktop's log-out would (a killed client can leave its
    // settings store's lock behind), and kills it when it does not; true once it has ended.
    bool end();
    qint64 pid() const { return m_pid; }
    bool running() const;

    // Reads what the client writes until `done` holds, checked after each read and, with
    // `recheckMs` > 0, also after that long without output (for what changes on screen after the
    // client's last line); false when the client ends first or nothing makes it hold within
    // `boundMs` (a bound against a hang).
    bool waitUntil(const std::function<bool()> &done, int boundMs = 60000, int recheckMs = -1);
    // Until the output holds `text` `times` times.
    bool waitForText(const QString &text, int times = 1, int boundMs = 60000);
    int count(const QString &text) const { return m_output.count(text.toUtf8()); }
    const QByteArray &output() const { return m_output; }
    bool waitForExit(int boundMs = 60000);
    // The followed client's exit code once it ended; -1 while it runs or when it was killed.
    int exitCode() const { return m_exitCode; }
    // The end of the output, for a failure's message.
    std::string tail(int bytes = 4000) const;

private:
    void watch(qint64 pid);
    void readOutput();
    // Until the file grows, the client ends or `ms` pass.
    void waitForGrowth(int ms);
    void collectExit();

    QProcess m_process;
    QFile m_file;
    QByteArray m_output;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    qint64 m_pid = 0;
    int m_pidfd = -1;
    int m_exitCode = -1;
    // The followed client is the one `start` started (its status is the QProcess's).
    bool m_started = false;
};

// A virtual display and what the player does on it, through xdotool and ImageMagick's import.
class RoadScreen
{
public:
    explicit RoadScreen(const QString &display) : m_display(display) {}

    QProcessEnvironment environment() const;
    // The id of the shown top-level window of `pid` with that exact title; 0 when there is none.
    qulonglong window(const QString &title, qint64 pid) const;
    QRect geometry(qulonglong window) const;
    bool move(QPoint to) const;
    bool click(QPoint at, int button = 1) const;
    bool press(int button) const;
    bool release(int button) const;
    // Gives the window the keyboard, as a window manager does on a click.
    bool focus(qulonglong window) const;
    bool type(const QString &text) const;
    bool key(const QString &name) const;
    // The whole screen as it is now; null when the grab fails.
    QImage shot() const;

private:
    bool xdotool(const QStringList &arguments, QByteArray *output = nullptr) const;

    QString m_display;
};

// How many pixels of `area` satisfy `wanted`.
int countPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &wanted);
// Pixels of a light text or icon over a dark ground.
bool isLight(QRgb pixel);
// The program file that process `pid` runs.
QString programOf(const QString &pid);
// The programs still running of the installed tree under `prefix`, and the aria2 processes of
// this test's home.
QStringList programsLeftRunning(const QString &prefix);
// A running program named `name` of this test's home other than `other`; 0 when there is none.
qint64 runningProgram(const QString &name, qint64 other);
// Until no program named `name` of this test's home runs; false when one still runs after
// `boundMs`.
bool waitForProgramToEnd(const QString &name, int boundMs = 60000);
// The ids of the processes named `name` that run with another home than this test's.
QStringList programsOfOtherHomes(const QString &name);

// ---- Shared by the steps of the links, the notifications and the self-update ----

class DevServer;

// Runs `program` to its end in `environment`, its output appended to `outputFile`; its exit
// code, or -1 when it could not start or did not end within `boundMs` (a bound against a hang).
int runToEnd(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment, const QString &outputFile,
             int boundMs = 60000);
// How many times the server was asked for the news of `gameId`'s page.
int newsRequests(DevServer &server, int gameId);
// The smallest rectangle around the pixels of `area` that satisfy `wanted`; null when none does.
QRect pixelBounds(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &wanted);
// The middle of the first run of at least `run` light pixels down the column `x` of `image`
// between the rows `from` and `to` (a button's face across lines of text); -1 when there is none.
int lightRunMiddle(const QImage &image, int x, int from, int to, int run);
// ---- installed games: what the client leaves on disk and in its settings ----

// A value of the client's settings store as the file holds it now (read afresh each call).
QVariant clientSetting(const QString &key);
