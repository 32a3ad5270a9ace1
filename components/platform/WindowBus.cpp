#include "WindowBus.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <spdlog/spdlog.h>

#include <exception>
#include <mutex>

namespace platform {
namespace {

void logFromBus(int level, const char *text)
{
    switch (level) {
    case 0:
        SPDLOG_INFO("[bus] {}", text);
        break;
    case 1:
        SPDLOG_WARN("[bus] {}", text);
        break;
    default:
        SPDLOG_ERROR("[bus] {}", text);
        break;
    }
}

void useSpdlog()
{
    static std::once_flag once;
    std::call_once(once, [] { zgbus_set_log_handler(logFromBus); });
}

struct ProcHolder
{
    WindowProc proc;
};

zg_lresult callProc(void *user, const zg_msg *msg)
{
    auto *holder = static_cast<ProcHolder *>(user);
    zg_lresult result = 0;
    try {
        result = holder->proc ? holder->proc(*msg) : zgbus_def_window_proc(msg);
    } catch (const std::exception &e) {
        SPDLOG_ERROR("[bus] window {}: message 0x{:x} failed: {}", msg->hwnd, msg->message,
                     e.what());
    }
    if (msg->message == WM_NCDESTROY)
        delete holder;
    return result;
}

// Serves the main thread's windows from the Qt event loop: the bus's thread descriptor is
// readable whenever a message waits. A turn handles a bounded batch, so that a flood of
// messages leaves room for timers, input and painting; the rest comes in the next turns.
class MainThreadPump : public QObject
{
public:
    explicit MainThreadPump(int fd)
        : QObject(QCoreApplication::instance())
        , m_notifier(fd, QSocketNotifier::Read, this)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &MainThreadPump::pump);
    }

private:
    static constexpr int kMessagesPerTurn = 64;

    void pump()
    {
        MSG msg;
        for (int handled = 0; handled < kMessagesPerTurn && zgbus_peek_message(&msg); ++handled) {
            // As the toolkit does on Windows, WM_QUIT ends the event loop.
            if (msg.message == WM_QUIT)
                QCoreApplication::quit();
            else
                zgbus_dispatch_message(&msg);
        }
    }

    QSocketNotifier m_notifier;
};

void serveFromEventLoop()
{
    static QPointer<MainThreadPump> pump;
    QCoreApplication *app = QCoreApplication::instance();
    if (pump || !app || QThread::currentThread() != app->thread())
        return;
    const int fd = zgbus_thread_fd();
    if (fd >= 0)
        pump = new MainThreadPump(fd);
}

zg_rect toRect(const QRect &rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

WindowInfo fromInfo(const zg_window_info &info)
{
    WindowInfo window;
    window.hwnd = info.hwnd;
    window.kind = WindowKind(info.kind);
    window.parent = info.parent;
    window.pid = info.pid;
    window.visible = info.visible != 0;
    window.rect = QRect(QPoint(info.rect.left, info.rect.top),
                        QSize(info.rect.right - info.rect.left, info.rect.bottom - info.rect.top));
    window.className = QString::fromUtf8(info.className);
    window.title = QString::fromUtf8(info.title);
    return window;
}

const char *orNull(const QByteArray &text, const QString &source)
{
    return source.isNull() ? nullptr : text.constData();
}

} // namespace

DWORD WindowBus::lastError()
{
    return zgbus_get_last_error();
}

void WindowBus::setLastError(DWORD error)
{
    zgbus_set_last_error(error);
}

QString WindowBus::failureText()
{
    return QString::fromUtf8(zgbus_failure_text());
}

QString WindowBus::runtimeFolder(QString *error)
{
    char dir[108];
    if (zgbus_runtime_dir(dir, sizeof dir) == 0)
        return QString::fromUtf8(dir);
    if (error)
        *error = failureText();
    return {};
}

HWND WindowBus::createWindow(const WindowSpec &spec, WindowProc proc)
{
    useSpdlog();
    serveFromEventLoop();
    const QByteArray className = spec.className.toUtf8();
    const QByteArray title = spec.title.toUtf8();
    auto *holder = new ProcHolder{std::move(proc)};
    zg_window_spec window = {};
    window.kind = int(spec.kind);
    window.className = className.constData();
    window.title = title.constData();
    window.parent = spec.parent;
    window.visible = spec.visible;
    window.rect = toRect(spec.rect);
    window.exclusive = spec.exclusive;
    window.proc = callProc;
    window.user = holder;
    const HWND hwnd = zgbus_create_window(&window);
    if (!hwnd)
        delete holder;
    return hwnd;
}

bool WindowBus::destroyWindow(HWND hwnd)
{
    return zgbus_destroy_window(hwnd) != 0;
}

bool WindowBus::updateWindow(HWND hwnd, const QString &title, bool visible, const QRect &rect,
                             HWND owner)
{
    const zg_rect r = toRect(rect);
    return zgbus_update_window(hwnd, title.toUtf8().constData(), visible, &r, owner) != 0;
}

HWND WindowBus::findWindow(WindowKind kind, const QString &className, const QString &title)
{
    useSpdlog();
    const QByteArray c = className.toUtf8();
    const QByteArray t = title.toUtf8();
    return zgbus_find_window(int(kind), orNull(c, className), orNull(t, title));
}

bool WindowBus::isWindow(HWND hwnd)
{
    return zgbus_is_window(hwnd) != 0;
}

qint64 WindowBus::windowProcessId(HWND hwnd)
{
    return zgbus_window_pid(hwnd);
}

std::optional<WindowInfo> WindowBus::windowInfo(HWND hwnd)
{
    zg_window_info info;
    if (!zgbus_get_window_info(hwnd, &info))
        return std::nullopt;
    return fromInfo(info);
}

HWND WindowBus::rootOwner(HWND hwnd)
{
    return zgbus_root_owner(hwnd);
}

QVector<WindowInfo> WindowBus::topLevelWindows()
{
    useSpdlog();
    size_t count = 0;
    zg_window_info *infos = zgbus_enum_windows(&count);
    QVector<WindowInfo> windows;
    windows.reserve(int(count));
    for (size_t i = 0; i < count; ++i)
        windows << fromInfo(infos[i]);
    zgbus_free(infos);
    return windows;
}

bool WindowBus::postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    useSpdlog();
    return zgbus_post_message(hwnd, message, wParam, lParam) != 0;
}

bool WindowBus::sendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   uint timeoutMs, LRESULT *result)
{
    useSpdlog();
    return zgbus_send_message_timeout(hwnd, message, wParam, lParam, timeoutMs, result) != 0;
}

bool WindowBus::sendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    uint timeoutMs, LRESULT *result)
{
    useSpdlog();
    return zgbus_send_message_timeout_w(hwnd, message, wParam, lParam, timeoutMs, result) != 0;
}

bool WindowBus::replyMessage(LRESULT result)
{
    return zgbus_reply_message(result) != 0;
}

LRESULT WindowBus::defWindowProc(const MSG &msg)
{
    return zgbus_def_window_proc(&msg);
}

int WindowBus::runMessageLoop()
{
    MSG msg;
    for (;;) {
        const int got = zgbus_get_message(&msg, -1);
        if (got == 0)
            return int(msg.wParam);
        if (got > 0)
            zgbus_dispatch_message(&msg);
        else if (zgbus_get_last_error() != ERROR_TIMEOUT)
            return -1; // the thread cannot serve windows at all
    }
}

} // namespace platform
