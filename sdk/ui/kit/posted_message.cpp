#include "posted_message.h"

#include "WebEngineTrust.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <xcb/xcb.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace tkit {
namespace {

// Whether the widget application can open its display. It ends the process when it cannot, so
// this is asked first: for the X platform (the default here) by connecting to the X server;
// another platform the environment names is taken as given.
bool DisplayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(
        xcb_connect(nullptr, nullptr), xcb_disconnect);
    return xcb_connection_has_error(connection.get()) == 0;
}

const QEvent::Type kPostedMessage = QEvent::Type(QEvent::registerEventType());

class PostedMessageEvent : public QEvent
{
public:
    PostedMessageEvent(unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                       std::function<void()> dropped)
        : QEvent(kPostedMessage)
        , message(message)
        , wparam(wparam)
        , lparam(lparam)
        , m_dropped(std::move(dropped))
    {}
    ~PostedMessageEvent() override
    {
        if (m_dropped)
            m_dropped();
    }
    // The message reaches its handler: it is no longer dropped.
    void take() { m_dropped = nullptr; }

    const unsigned message;
    const std::uintptr_t wparam;
    const std::intptr_t lparam;

private:
    std::function<void()> m_dropped;
};

struct Registry
{
    std::mutex lock;
    // Above every X11 window id and every in-process window id, so a handle names one thing.
    WindowHandle next = WindowHandle(1) << 32;
    std::unordered_map<WindowHandle, MessageWindow *> windows;
};

Registry &registry()
{
    static Registry *instance = new Registry; // posts may come from threads that outlive statics
    return *instance;
}

} // namespace

MessageWindow::MessageWindow()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.lock);
    m_handle = r.next++;
    r.windows.emplace(m_handle, this);
}

MessageWindow::~MessageWindow()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.lock);
    r.windows.erase(m_handle);
}

std::intptr_t MessageWindow::HandleMessage(unsigned message, std::uintptr_t, std::intptr_t lparam)
{
    if (message == kWmClose) {
        Close();
    } else if (message == kWmTask) {
        if (auto *task = reinterpret_cast<qbase::Task *>(lparam)) {
            const qbase::RefPtr<qbase::Task> owner = task;
            task->Release(); // the reference the post took now belongs to `owner`
            task->Run();
            return 1;
        }
    }
    return 0;
}

void MessageWindow::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    {
        Registry &r = registry();
        std::lock_guard<std::mutex> lock(r.lock);
        r.windows.erase(m_handle);
    }
    deleteLater();
}

bool MessageWindow::event(QEvent *event)
{
    if (event->type() != kPostedMessage)
        return QObject::event(event);
    if (m_closed)
        return true; // released by the event's destruction
    auto *posted = static_cast<PostedMessageEvent *>(event);
    posted->take();
    HandleMessage(posted->message, posted->wparam, posted->lparam);
    return true;
}

bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wparam,
                 std::intptr_t lparam, std::function<void()> dropped)
{
    auto *event = new PostedMessageEvent(message, wparam, lparam, std::move(dropped));
    Registry &r = registry();
    std::unique_lock<std::mutex> lock(r.lock);
    const auto found = r.windows.find(window);
    if (found == r.windows.end() || !QCoreApplication::instance()) {
        lock.unlock();
        delete event;
        return false;
    }
    QCoreApplication::postEvent(found->second, event);
    return true;
}

bool PostTaskMessage(WindowHandle window, qbase::Task *task)
{
    task->AddRef();
    return PostMessage(window, kWmTask, 0, reinterpret_cast<std::intptr_t>(task),
                       [task] { task->Release(); });
}

bool EnsureApplication()
{
    static bool withoutDisplay = false; // the application made here is a core one
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tolv";
        static char *argv[] = {name, nullptr};
        // The web views need the shared contexts set before the application exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Deliberately never destroyed: the process keeps it until it ends. Without a display
        // the posted messages still run, on a core application; no window can be made.
        withoutDisplay = !DisplayReachable();
        if (withoutDisplay)
            new QCoreApplication(argc, argv);
        else
            new QApplication(argc, argv);
    }
    if (withoutDisplay || !QCoreApplication::instance())
        return false;
    // The web engine's environment is written here, while the caller starts no other thread yet:
    // a later web view finds it set and writes nothing while other threads read it.
    WebEngineTrust::prepareHeadlessEngine();
    return true;
}

void PumpPostedMessages(int wait_ms)
{
    if (!QCoreApplication::instance())
        return;
    QTimer wake;
    if (wait_ms > 0) {
        wake.setSingleShot(true);
        wake.start(wait_ms);
    }
    QCoreApplication::processEvents(wait_ms > 0 ? QEventLoop::WaitForMoreEvents
                                                : QEventLoop::AllEvents);
    // Closed windows go now: outside a running event loop Qt would keep them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tkit
