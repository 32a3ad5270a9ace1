/*
 * Exercises the window bus from three sides: windows served by the Qt event loop on the main
 * thread, windows served by a message loop on a thread of their own, and messages sent by a
 * separate peer process. Handlers answer the messages under test and pass the rest to the default
 * procedure. Tests that wait on the event loop have a 10 s limit, so a lost message fails instead
 * of hanging. Each test must get rid of its windows, as a later one expects the list of top-level
 * windows to be empty.
 */
#include "WindowBus.h"
#include "BusPeer.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <unistd.h>

using platform::WindowBus;
using platform::WindowKind;
using platform::WindowSpec;

namespace {

// The first test compares the title and rectangle set here with what the bus reports.
WindowSpec topLevel(const QString &title)
{
    WindowSpec spec;
    spec.className = QStringLiteral("ZgBusQtTest");
    spec.title = title;
    spec.visible = true;
    spec.rect = QRect(5, 6, 300, 200);
    return spec;
}

// Runs the event loop until `done` is called or 10 s pass; false on the time-out.
bool runUntil(const std::function<void(const std::function<void()> &)> &start)
{
    QEventLoop loop;
    bool finished = false;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The callback refers to this function's locals, so it must not be called after the return.
    start([&] {
        finished = true;
        loop.quit();
    });
    // `start` may finish at once. Quitting a loop that is not yet running has no effect, so
    // entering it then would wait for the time-out.
    if (!finished)
        loop.exec();
    return finished;
}

} // namespace

TEST(WindowBus, TheEventLoopServesMainThreadWindowsAndTheResultReturnsToThePeer)
{
    std::function<void()> done;
    QString received;
    qint64 senderPid = 0;
    const HWND hwnd
        = WindowBus::createWindow(topLevel(QStringLiteral("main")), [&](const MSG &msg) -> LRESULT {
              if (msg.message != WM_SETTEXT)
                  return WindowBus::defWindowProc(msg);
              received = QString::fromUtf8(reinterpret_cast<const char *>(msg.lParam));
              senderPid = msg.senderPid;
              // Deferred to a later turn of the loop, so that the handler has returned its result
              // before the loop is told to stop.
              QTimer::singleShot(0, [&] { done(); });
              return 77;
          });
    ASSERT_NE(hwnd, 0u);
    const auto info = WindowBus::windowInfo(hwnd);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->rect, QRect(5, 6, 300, 200));
    EXPECT_EQ(info->pid, ::getpid());
    EXPECT_EQ(info->title, QStringLiteral("main"));

    std::unique_ptr<BusPeer> peer;
    ASSERT_TRUE(runUntil([&](const std::function<void()> &finish) {
        // Stored before the peer starts; its message would otherwise reach an empty function.
        done = finish;
        peer = std::make_unique<BusPeer>(QStringList{
            QStringLiteral("--settext=%1,0,héllo").arg(hwnd), QStringLiteral("--no-serve")});
    }));
    EXPECT_EQ(received, QStringLiteral("héllo"));
    EXPECT_EQ(senderPid, peer->pid());
    // The handler's 77 has to travel back to the sending process, which prints it on its "send"
    // line.
    const QString answer = peer->waitForLine(QStringLiteral("send"));
    EXPECT_EQ(peerField(answer, QStringLiteral("result")), QStringLiteral("77"))
        << answer.toStdString();
    EXPECT_TRUE(WindowBus::destroyWindow(hwnd));
    EXPECT_FALSE(WindowBus::isWindow(hwnd));
}

TEST(WindowBus, QuitPostedToAMainThreadWindowEndsExec)
{
    const HWND hwnd = WindowBus::createWindow(topLevel(QStringLiteral("quit")));
    ASSERT_NE(hwnd, 0u);
    BusPeer peer(
        {QStringLiteral("--post=%1,%2,0,0").arg(hwnd).arg(WM_QUIT), QStringLiteral("--no-serve")});
    // If the quit never arrives, the guard ends exec with 3 rather than 0 and sets its flag.
    QTimer guard;
    guard.setSingleShot(true);
    bool guardFired = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        guardFired = true;
        QCoreApplication::exit(3);
    });
    guard.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(guardFired);
    WindowBus::destroyWindow(hwnd);
}

TEST(WindowBus, AThreadLoopServesItsWindowsUntilQuit)
{
    // The promises hand the window handle and the loop's exit code from the thread to the test.
    std::promise<HWND> created;
    std::promise<int> ended;
    std::thread thread([&] {
        WindowSpec spec;
        spec.kind = WindowKind::MessageOnly;
        spec.className = QStringLiteral("VOSK_ZG_Main");
        spec.title = QStringLiteral("VOSK_ZG_Main");
        // Created on the thread that will run the loop, since a window belongs to the thread that
        // made it.
        created.set_value(WindowBus::createWindow(spec, [](const MSG &msg) -> LRESULT {
            if (msg.message != WM_COPYDATA)
                return WindowBus::defWindowProc(msg);
            const auto *block = reinterpret_cast<const COPYDATASTRUCT *>(msg.lParam);
            return LRESULT(block->cbData);
        }));
        ended.set_value(WindowBus::runMessageLoop());
    });
    // Waits until the window exists; it may still be ahead of the loop's start.
    const HWND hwnd = created.get_future().get();
    ASSERT_NE(hwnd, 0u);
    // The class name is matched without regard to case, and the empty title does not exclude the
    // titled window.
    EXPECT_EQ(
        WindowBus::findWindow(WindowKind::MessageOnly, QStringLiteral("vosk_zg_main"), QString()),
        hwnd);
    // A message-only window is not listed among the top-level ones.
    EXPECT_TRUE(WindowBus::topLevelWindows().isEmpty());

    const QByteArray bytes(268, 'k');
    // The block points into `bytes`; both outlive the send, which waits for the answer.
    COPYDATASTRUCT block = {0, uint32_t(bytes.size()), const_cast<char *>(bytes.constData())};
    LRESULT result = 0;
    EXPECT_TRUE(WindowBus::sendMessageTimeout(hwnd, WM_COPYDATA, 0, LPARAM(&block), 1000, &result));
    // The handler answers with the byte count it saw, so 268 shows that the size crossed over
    // intact.
    EXPECT_EQ(result, 268);

    EXPECT_FALSE(WindowBus::destroyWindow(hwnd)) << "another thread's window";
    EXPECT_EQ(WindowBus::lastError(), ERROR_ACCESS_DENIED);
    // The first parameter of the quit message becomes the return value of the thread's message
    // loop, here 4.
    EXPECT_TRUE(WindowBus::postMessage(hwnd, WM_QUIT, 4, 0));
    EXPECT_EQ(ended.get_future().get(), 4);
    thread.join();
}

TEST(WindowBus, AFloodOfMessagesLeavesTheEventLoopTurning)
{
    constexpr int kFlood = 1000;
    int handled = 0;
    // Stays -1 if the timer never gets a turn, which the first check below catches.
    int handledWhenTheLoopTurned = -1;
    std::function<void()> done;
    const HWND hwnd = WindowBus::createWindow(
        topLevel(QStringLiteral("flooded")), [&](const MSG &msg) -> LRESULT {
            if (msg.message != WM_APP)
                return WindowBus::defWindowProc(msg);
            // The first message arms a zero timer, which notes how many messages had been handled
            // when the loop came round to it.
            if (++handled == 1)
                QTimer::singleShot(0, [&] { handledWhenTheLoopTurned = handled; });
            if (handled == kFlood)
                done();
            return 0;
        });
    ASSERT_NE(hwnd, 0u);
    ASSERT_TRUE(runUntil([&](const std::function<void()> &finish) {
        done = finish;
        // Posted from the main thread before its loop is entered, so the whole flood is already
        // waiting when the loop starts.
        for (int i = 0; i < kFlood; ++i)
            ASSERT_TRUE(WindowBus::postMessage(hwnd, WM_APP, WPARAM(i), 0));
    }));
    EXPECT_GT(handledWhenTheLoopTurned, 0);
    EXPECT_LT(handledWhenTheLoopTurned, kFlood) << "other events wait for the whole flood";
    WindowBus::destroyWindow(hwnd);
}
