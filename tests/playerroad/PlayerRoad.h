// What the player's road needs around the client: the installed client's process with its output
// kept, and the screen it shows on, with the player's mouse and keyboard.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// The client as the player starts it; everything it writes goes to one file, which outlives the
// run, and is read back for the waits.
class RoadClient
{
public:
    RoadClient() = default;
    ~RoadClient();
    RoadClient(const RoadClient &) = delete;
    RoadClient &operator=(const RoadClient &) = delete;

    bool start(const QString &program, const QProcessEnvironment &environment,
               const QString &outputFile);
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }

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
    int exitCode() const { return m_process.exitCode(); }
    // The end of the output, for a failure's message.
    std::string tail(int bytes = 4000) const;

private:
    void readOutput();

    QProcess m_process;
    QFile m_file;
    QByteArray m_output;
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
// The programs still running of the installed tree under `prefix`, and the aria2 processes of
// this test's home.
QStringList programsLeftRunning(const QString &prefix);

// ---- Shared by the steps of the links, the notifications and the self-update ----

class DevServer;

// Runs `program` to its end in `environment`, its output appended to `outputFile`; its exit
// code, or -1 when it could not start or did not end within `boundMs` (a bound against a hang).
int runToEnd(const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment, const QString &outputFile,
             int boundMs = 60000);
// How many times the server was asked for the news of `gameId`'s page.
int newsRequests(DevServer &server, int gameId);
// The middle of the first run of at least `run` light pixels down the column `x` of `image`
// between the rows `from` and `to` (a button's face across lines of text); -1 when there is none.
int lightRunMiddle(const QImage &image, int x, int from, int to, int run);
// ---- installed games: what the client leaves on disk and in its settings ----

// A value of the client's settings store as the file holds it now (read afresh each call).
QVariant clientSetting(const QString &key);
