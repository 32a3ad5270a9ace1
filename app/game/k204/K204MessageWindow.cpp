/*
 * Gives each of editions 1 to 3 a tiny child window that receives messages from the title and its
 * 7z extractor, and turns them into signals of the edition's K204Model. A message passes from the
 * edition's static procedure to windowProc, which checks the sending process first and then
 * dispatches. Windows are created on the GUI thread through requestCreate(); their handles are
 * kept in atomics, so handle() can be called from other threads.
 */
#include "K204MessageWindow.h"

#include "Installed.h"
#include "K204Model.h"
#include "LauncherAppHost.h"
#include "LauncherMgr.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <spdlog/spdlog.h>

#include <array>
#include <atomic>

namespace K204MessageWindow {
namespace {

const QString kLauncherPrefix = QStringLiteral("send_message_to_launcher");

// Indexed by the edition number itself, so slot 0 stays unused. A slot of 0 means that no window
// exists yet.
std::array<std::atomic<HWND>, 4> &windows()
{
    static std::array<std::atomic<HWND>, 4> handles{};
    return handles;
}

// The main window as last seen by the GUI thread; 0 until mainWindow() has run there once.
std::atomic<HWND> &knownMainWindow()
{
    static std::atomic<HWND> handle{0};
    return handle;
}

bool onGuiThread()
{
    return QCoreApplication::instance()
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

const char *className(int edition)
{
    // The empty first name lets the edition serve as the index. There is no range check, so
    // callers must pass 1 to 3.
    static const char *const names[] = {"", "k204ptr", "k204Oct", "k204Two"};
    return names[edition];
}

// A procedure receives just the message, so each edition has its own one to carry the number.
platform::WindowProc procedureOf(int edition)
{
    switch (edition) {
    case 1:
        return &StaticWndProc;
    case 2:
        return &StaticWndOctProc;
    default:
        return &StaticWndTwoProc;
    }
}

// A title text: dispatched to the edition's model when its first field is the prefix (the
// window it names is learnt on the way) and it carries a payload.
bool dispatchTitleText(int edition, const QString &text)
{
    LauncherMgr *manager = LauncherMgr::instanceOf(edition);
    QStringList parts = text.split(QLatin1Char(';'));
    // Runs before the prefix is checked, so a window can be learnt even from a text that is then
    // not dispatched.
    const QString head = manager->learnGameWindow(text, parts[0]);
    if (head != kLauncherPrefix || parts.size() < 2)
        return false;
    const QString &payload = parts[1];
    SPDLOG_INFO("patch:{}", payload.toStdString());
    const auto model = K204Model::modelForEdition(edition);
    if (!model)
        return true;
    // For "send_message_to_launcher;11|40" the payload is "11|40" and its first field 11 selects
    // the extend download signal. Any other number, or text that toInt() reads as 0, goes out as a
    // patch message.
    if (payload.split(QLatin1Char('|')).first().toInt() == 11)
        emit model->sigExtendDownloadFromGame(payload);
    else
        emit model->sigPatchFromGame(payload);
    return true;
}

LRESULT windowProc(int edition, const MSG &msg)
{
    LauncherMgr *manager = LauncherMgr::instanceOf(edition);
    const quint32 sender = quint32(msg.senderPid);
    if (msg.message == WM_SETTEXT && msg.wParam == 0 && msg.lParam) {
        const auto *bytes = reinterpret_cast<const char *>(msg.lParam);
        // The length ends at the first zero byte or at textSize, whichever comes first, so a text
        // without a terminator is not read past its size.
        const QString text = QString::fromUtf8(bytes, int(qstrnlen(bytes, msg.textSize)));
        if (!text.isEmpty()) {
            // Checked before the dispatch, so that a text from another process cannot change the
            // learnt game window.
            if (!manager->isTitleProcess(sender)) {
                SPDLOG_WARN("[k204] WM_SETTEXT of edition {} from pid {}: not the title, dropped",
                            edition, sender);
                return platform::WindowBus::defWindowProc(msg);
            }
            if (dispatchTitleText(edition, text))
                return 1;
        }
    } else if (msg.message == LauncherMgr::kExtractorMessage) {
        if (!manager->isExtractorProcess(sender)) {
            SPDLOG_WARN("[k204] extractor message of edition {} from pid {}: not its extractor, "
                        "dropped",
                        edition, sender);
            return platform::WindowBus::defWindowProc(msg);
        }
        if (const auto model = K204Model::modelForEdition(edition)) {
            // lParam tells the two kinds apart: for progress the value is in wParam, otherwise
            // lParam is itself the status and wParam goes with it. The sender's pid lets the
            // receiver tell which extractor spoke.
            if (msg.lParam == LauncherMgr::kExtractorProgress)
                emit model->sigInstall7zProgress(int(msg.wParam), sender);
            else
                emit model->sigInstall7zStatus(int(msg.lParam), int(msg.wParam), sender);
        }
        return 1;
    }
    return platform::WindowBus::defWindowProc(msg);
}

} // namespace

HWND mainWindow()
{
    // The host is asked on the GUI thread alone; other threads get the last known handle.
    if (onGuiThread())
        knownMainWindow() = Installed<LauncherAppHost>::current()->mainWindow();
    return knownMainWindow();
}

void requestCreate(int edition)
{
    if (!QCoreApplication::instance())
        return;
    Runner::runInMainThread([edition] {
        // Refreshes the known main window even when the edition is outside 1 to 3 and no message
        // window follows.
        mainWindow();
        if (edition >= 1 && edition <= 3)
            createMessageWindow(edition);
    });
}

void createMessageWindow(int edition)
{
    std::atomic<HWND> &slot = windows()[edition];
    // A live window is kept, so repeated requests are harmless; a handle whose window is gone is
    // replaced.
    if (slot && platform::WindowBus::isWindow(slot))
        return;
    const HWND parent = mainWindow();
    // Without a main window there is no parent yet; the slot is left as it was and a later request
    // can try again.
    if (!parent)
        return;
    platform::WindowSpec spec;
    spec.kind = platform::WindowKind::Child;
    spec.className = QString::fromLatin1(className(edition));
    spec.title = spec.className;
    spec.parent = parent;
    spec.rect = QRect(0, 0, 1, 1);
    slot = platform::WindowBus::createWindow(spec, procedureOf(edition));
    if (!slot)
        SPDLOG_ERROR("[k204] message window {} not created: error {}", className(edition),
                     platform::WindowBus::lastError());
}

HWND handle(int edition)
{
    // Editions outside 1 to 3 have no window of their own and get the main window. The result is 0
    // while the window does not exist.
    return edition >= 1 && edition <= 3 ? HWND(windows()[edition]) : mainWindow();
}

LRESULT StaticWndProc(const MSG &msg)
{
    return windowProc(1, msg);
}

LRESULT StaticWndOctProc(const MSG &msg)
{
    return windowProc(2, msg);
}

LRESULT StaticWndTwoProc(const MSG &msg)
{
    return windowProc(3, msg);
}

} // namespace K204MessageWindow
