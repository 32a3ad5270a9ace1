#include "BusPeer.h"
#include "OwnBusFolder.h"
#include "OwnWindow.h"
#include "QtPrinters.h"
#include "RawPeer.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <set>
#include <thread>

#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::HasSubstr;

namespace {

QString handleText(zg_hwnd hwnd)
{
    return QString::number(hwnd);
}

} // namespace

class BusRuntimeFolder : public OwnBusFolder
{
};

class BusWindows : public OwnBusFolder
{
};

TEST_F(BusRuntimeFolder, RefusesFoldersThatOthersCouldReach)
{
    const QString base = QDir::homePath() + QStringLiteral("/folders");
    QDir().mkpath(base + QStringLiteral("/good"));
    ::chmod(QFile::encodeName(base + QStringLiteral("/good")).constData(), 0700);
    struct Case
    {
        const char *name;
        std::function<QString()> prepare;
        const char *expected;
    };
    const Case cases[] = {
        {"mode-0755",
         [&] {
             const QString dir = base + QStringLiteral("/open");
             QDir().mkpath(dir);
             ::chmod(QFile::encodeName(dir).constData(), 0755);
             return dir;
         },
         "is open to group or others (mode 0755"},
        {"symlink",
         [&] {
             const QString link = base + QStringLiteral("/link");
             QFile::link(base + QStringLiteral("/good"), link);
             return link;
         },
         "is a symbolic link"},
        {"other-owner",
         [&] {
             const QString dir = base + QStringLiteral("/foreign");
             QDir().mkpath(dir);
             ::chmod(QFile::encodeName(dir).constData(), 0700);
             if (::chown(QFile::encodeName(dir).constData(), 65534, 65534) != 0)
                 return QString();
             return dir;
         },
         "belongs to uid 65534"},
        {"too-long", [&] { return base + QLatin1Char('/') + QString(100, QLatin1Char('x')); },
         "too long for a socket address"},
        {"relative", [] { return QStringLiteral("relative/folder"); }, "not an absolute path"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dir = c.prepare();
        if (dir.isEmpty()) {
            std::cout << "skipped " << c.name << ": changing a folder's owner needs root\n";
            continue;
        }
        ::setenv("ZORVA_RUNTIME_DIR", QFile::encodeName(dir).constData(), 1);
        char out[108];
        EXPECT_EQ(zgbus_runtime_dir(out, sizeof out), -1);
        EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_BAD_ENVIRONMENT));
        EXPECT_THAT(zgbus_failure_text(), HasSubstr(c.expected));

        const zg_window_spec spec = {ZG_WINDOW_TOPLEVEL, "C", "t", 0, 0, {}, 0, nullptr, nullptr};
        EXPECT_EQ(zgbus_create_window(&spec), 0u);
        EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_BAD_ENVIRONMENT));
    }
}

TEST_F(BusRuntimeFolder, DefaultsToAFolderBelowTheXdgRuntimeFolder)
{
    ::unsetenv("ZORVA_RUNTIME_DIR");
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    ASSERT_FALSE(xdg.isEmpty());
    EXPECT_EQ(runtimeDir(), QString::fromUtf8(xdg + "/zorvagames"));
    struct stat st;
    ASSERT_EQ(::stat(xdg + "/zorvagames", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(BusWindows, ExclusiveNameHeldByAPeerIsFreeOnceThePeerIsKilled)
{
    BusPeer peer({QStringLiteral("--window=kind=message,class=Guard,title=key,exclusive")});
    const QList<zg_hwnd> held = peer.ready();
    ASSERT_EQ(held.size(), 1);

    const zg_window_spec guard = {ZG_WINDOW_MESSAGE, "Guard", "key", 0, 0, {}, 1, nullptr, nullptr};
    EXPECT_EQ(zgbus_create_window(&guard), 0u);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_ACCESS_DENIED));
    EXPECT_EQ(zgbus_find_window(ZG_WINDOW_MESSAGE, "guard", "KEY"), held[0]);
    EXPECT_EQ(zgbus_find_window(ZG_WINDOW_TOPLEVEL, "Guard", "key"), 0u);
    EXPECT_EQ(zgbus_window_pid(held[0]), peer.pid());

    peer.kill();
    const zg_hwnd mine = zgbus_create_window(&guard);
    EXPECT_NE(mine, 0u);
    EXPECT_FALSE(zgbus_is_window(held[0]));
    EXPECT_EQ(zgbus_find_window(ZG_WINDOW_MESSAGE, "Guard", "key"), mine);
    EXPECT_FALSE(QFile::exists(runtimeDir() + QLatin1Char('/') + handleText(held[0]) + ".win"));
}

TEST_F(BusWindows, TopLevelWindowsMayShareAName)
{
    const zg_window_spec spec
        = {ZG_WINDOW_TOPLEVEL, "Shared", "name", 0, 1, {}, 0, nullptr, nullptr};
    const zg_hwnd first = zgbus_create_window(&spec);
    const zg_hwnd second = zgbus_create_window(&spec);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(zgbus_find_window(ZG_WINDOW_TOPLEVEL, "Shared", "name"), first);
    EXPECT_EQ(zgbus_find_window(ZG_WINDOW_TOPLEVEL, "Shared", nullptr), first);
}

TEST_F(BusWindows, TwentyProcessesRegisteringAtOnceGetDistinctHandles)
{
    std::vector<std::unique_ptr<BusPeer>> peers;
    for (int i = 0; i < 20; ++i)
        peers.push_back(std::make_unique<BusPeer>(
            QStringList{QStringLiteral("--window=kind=toplevel,class=Crowd,title=same")}));
    std::set<zg_hwnd> handles;
    for (auto &peer : peers) {
        const QList<zg_hwnd> ready = peer->ready();
        ASSERT_EQ(ready.size(), 1);
        EXPECT_GE(ready[0], 1u);
        EXPECT_LE(ready[0], 0x7FFFFFFFu);
        handles.insert(ready[0]);
    }
    EXPECT_EQ(handles.size(), 20u);
}

TEST_F(BusWindows, OfTenProcessesRacingForOneExclusiveNameExactlyOneWins)
{
    std::vector<std::unique_ptr<BusPeer>> peers;
    for (int i = 0; i < 10; ++i)
        peers.push_back(std::make_unique<BusPeer>(
            QStringList{QStringLiteral("--window=kind=message,class=Race,title=one,exclusive")}));
    int winners = 0;
    int refused = 0;
    for (auto &peer : peers) {
        const QString first = peer->waitForLine(QString());
        if (first.startsWith(QLatin1String("ready"))) {
            ++winners;
        } else if (first.startsWith(QLatin1String("create-failed error=5"))) {
            EXPECT_TRUE(peer->waitForExit());
            EXPECT_EQ(peer->exitCode(), 5);
            ++refused;
        }
    }
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(refused, 9);
}

TEST_F(BusWindows, OnlyTheOwnerDestroysAWindowAndANormalExitRemovesIt)
{
    BusPeer peer({QStringLiteral("--window=class=Owner,title=w")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);

    EXPECT_EQ(zgbus_destroy_window(windows[0]), 0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_ACCESS_DENIED));
    EXPECT_TRUE(zgbus_is_window(windows[0]));

    ASSERT_EQ(zgbus_post_message(windows[0], ZG_WM_QUIT, 0, 0), 1);
    EXPECT_FALSE(peer.waitForLine(QStringLiteral("quit")).isEmpty());
    ASSERT_TRUE(peer.waitForExit());
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_FALSE(zgbus_is_window(windows[0]));
    const QStringList left = QDir(runtimeDir()).entryList({handleText(windows[0]) + ".*"});
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
}

TEST_F(BusWindows, EnumerationListsTopLevelWindowsAndLeadsToTheVisibleRootOwner)
{
    BusPeer first({QStringLiteral("--window=class=Game,title=hidden,visible=0"),
                   QStringLiteral("--window=class=Game,title=main,visible=1,rect=10:20:810:620"),
                   QStringLiteral("--window=kind=message,class=Game,title=channel"),
                   QStringLiteral("--window=kind=child,class=Game,title=child,parent=@2")});
    const QList<zg_hwnd> a = first.ready();
    ASSERT_EQ(a.size(), 4);
    BusPeer second(
        {QStringLiteral("--window=class=Popup,title=owned,visible=1,parent=") + handleText(a[1])});
    const QList<zg_hwnd> b = second.ready();
    ASSERT_EQ(b.size(), 1);

    size_t count = 0;
    zg_window_info *infos = zgbus_enum_windows(&count);
    std::vector<zg_window_info> windows(infos, infos + count);
    zgbus_free(infos);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0].hwnd, a[0]);
    EXPECT_EQ(windows[1].hwnd, a[1]);
    EXPECT_EQ(windows[2].hwnd, b[0]);
    EXPECT_EQ(windows[0].visible, 0);
    EXPECT_EQ(windows[1].visible, 1);
    EXPECT_EQ(windows[1].rect.right, 810);
    EXPECT_EQ(windows[1].rect.bottom, 620);
    EXPECT_EQ(windows[1].pid, first.pid());
    EXPECT_STREQ(windows[1].title, "main");
    EXPECT_EQ(windows[2].parent, a[1]);
    EXPECT_EQ(windows[2].pid, second.pid());

    EXPECT_EQ(zgbus_root_owner(a[3]), a[1]);
    EXPECT_EQ(zgbus_root_owner(b[0]), a[1]);

    // The search that finds a process's window: the first of its windows whose root owner is
    // visible gives that root owner.
    const auto processWindow = [&](qint64 pid) -> zg_hwnd {
        for (const zg_window_info &info : windows) {
            if (info.pid != pid)
                continue;
            zg_window_info root;
            if (zgbus_get_window_info(zgbus_root_owner(info.hwnd), &root) && root.visible)
                return root.hwnd;
        }
        return 0;
    };
    EXPECT_EQ(processWindow(first.pid()), a[1]);
    EXPECT_EQ(processWindow(second.pid()), a[1]);
}

TEST(BusMessages, SendReturnsTheReceiversResultAndCarriesTheSender)
{
    BusPeer peer({QStringLiteral("--window=class=Game,title=g"), QStringLiteral("--reply=42")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);

    zg_lresult result = 0;
    ASSERT_EQ(zgbus_send_message_timeout(windows[0], 0x8001, 1, -2, 2000, &result), 1);
    EXPECT_EQ(result, 42);
    const QString line = peer.waitForLine(QStringLiteral("message"));
    EXPECT_EQ(peerField(line, QStringLiteral("msg")), QStringLiteral("0x8001"));
    EXPECT_EQ(peerField(line, QStringLiteral("wparam")), QStringLiteral("1"));
    EXPECT_EQ(peerField(line, QStringLiteral("lparam")), QStringLiteral("-2"));
    EXPECT_EQ(peerField(line, QStringLiteral("sent")), QStringLiteral("1"));
    EXPECT_EQ(peerField(line, QStringLiteral("pid")), QString::number(::getpid()));
}

TEST(BusMessages, FailuresCarryTheirErrorCodes)
{
    BusPeer peer(
        {QStringLiteral("--window=class=Game,title=hung"), QStringLiteral("--hang-ms=5000")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);

    zg_lresult result = 99;
    EXPECT_EQ(zgbus_send_message_timeout(windows[0], 0x8001, 0, 0, 300, &result), 0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_TIMEOUT));

    zg_hwnd unknown = 12345;
    while (zgbus_is_window(unknown))
        ++unknown;
    EXPECT_EQ(zgbus_send_message_timeout(unknown, 0x8001, 0, 0, 300, &result), 0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(zgbus_post_message(unknown, 2025, 0, 0), 0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(zgbus_post_message(0, 2025, 0, 0), 0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(zgbus_post_message(windows[0], ZG_WM_SETTEXT, 0, 0), 0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_MESSAGE_SYNC_ONLY));
    EXPECT_EQ(result, 99);
}

TEST(BusMessages, AThousandPostsArriveInOrder)
{
    BusPeer peer({QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(zgbus_post_message(windows[0], 0x8400, zg_wparam(i), 10), 1) << i;
    ASSERT_TRUE(peer.waitForText(QStringLiteral("wparam=999 ")));
    const QStringList lines = peer.lines(QStringLiteral("message"));
    ASSERT_EQ(lines.size(), 1000);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(peerField(lines[i], QStringLiteral("wparam")), QString::number(i));
        EXPECT_EQ(peerField(lines[i], QStringLiteral("sent")), QStringLiteral("0"));
    }
}

TEST(BusMessages, ASendIsHandledAfterThePostsThatCameBeforeIt)
{
    std::promise<zg_hwnd> created;
    std::thread loop([&] {
        long posts = 0;
        OwnWindow window([&](const zg_msg &msg) -> zg_lresult {
            if (msg.message == 0x8010)
                ++posts;
            return msg.message == 0x8011 ? posts : 0;
        });
        created.set_value(window.hwnd());
        zg_msg msg;
        while (zgbus_get_message(&msg, -1) > 0)
            zgbus_dispatch_message(&msg);
    });
    const zg_hwnd hwnd = created.get_future().get();
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(zgbus_post_message(hwnd, 0x8010, 0, 0), 1);
    zg_lresult seen = 0;
    EXPECT_EQ(zgbus_send_message_timeout(hwnd, 0x8011, 0, 0, 5000, &seen), 1);
    EXPECT_EQ(seen, 500);
    zgbus_post_message(hwnd, ZG_WM_QUIT, 0, 0);
    loop.join();
}

TEST(BusMessages, PayloadsArriveUnchanged)
{
    BusPeer peer({QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    zg_lresult result = -1;

    const QByteArray utf8 = QStringLiteral("send_message_to_launcher@12;2|häl|日本").toUtf8();
    ASSERT_EQ(zgbus_send_text(windows[0], 0, utf8.constData(), 2000, &result), 1);
    EXPECT_EQ(result, 1) << "the default answer to WM_SETTEXT";
    const QString narrowLine = peer.waitForLine(QStringLiteral("message"));
    EXPECT_EQ(peerField(narrowLine, QStringLiteral("text8")), QString::fromLatin1(utf8.toHex()));
    EXPECT_EQ(peerField(narrowLine, QStringLiteral("textsize")), QString::number(utf8.size() + 1));

    const QString wide = QStringLiteral("eyJoZWFkZXIiOiJ4In0= ü");
    ASSERT_EQ(zgbus_send_text_w(windows[0], 1, reinterpret_cast<const uint16_t *>(wide.utf16()),
                                2000, &result),
              1);
    const QByteArray wideBytes(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    const QString wideLine = peer.waitForLine(QStringLiteral("message"));
    EXPECT_EQ(peerField(wideLine, QStringLiteral("text16")),
              QString::fromLatin1(wideBytes.toHex()));
    EXPECT_EQ(peerField(wideLine, QStringLiteral("wparam")), QStringLiteral("1"));
    EXPECT_EQ(peerField(wideLine, QStringLiteral("textsize")),
              QString::number(wide.size() * 2 + 2));

    QByteArray block(600, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7 + 3);
    ASSERT_EQ(zgbus_send_copydata(windows[0], 0, 77, block.constData(), uint32_t(block.size()),
                                  2000, &result),
              1);
    const QString blockLine = peer.waitForLine(QStringLiteral("message"));
    EXPECT_EQ(peerField(blockLine, QStringLiteral("dwdata")), QStringLiteral("77"));
    EXPECT_EQ(peerField(blockLine, QStringLiteral("size")), QStringLiteral("600"));
    EXPECT_EQ(peerField(blockLine, QStringLiteral("copydata")), QString::fromLatin1(block.toHex()));
}

// A peer may send any bytes as a text. The window gets their size, and a reader that knows no
// size stops inside the buffer whether it reads 8-bit or UTF-16 units (AddressSanitizer builds
// check the second).
TEST(BusMessages, ATextOfAnyLengthArrivesWithItsSizeAndEndsInsideItsBuffer)
{
    struct Received
    {
        uint32_t size;
        QByteArray text8;
        QByteArray text16;
    };
    std::vector<Received> received;
    OwnWindow own([&](const zg_msg &msg) -> zg_lresult {
        if (msg.message != ZG_WM_SETTEXT)
            return 0;
        const auto *bytes = reinterpret_cast<const char *>(msg.lParam);
        const auto *units = reinterpret_cast<const char16_t *>(msg.lParam);
        int count16 = 0;
        while (units[count16])
            ++count16;
        received.push_back({msg.textSize, QByteArray(bytes), QByteArray(bytes, count16 * 2)});
        return 1;
    });
    struct Case
    {
        const char *name;
        QByteArray payload;
        QByteArray text8;
        QByteArray text16;
    };
    const Case cases[] = {
        {"odd-size-without-zero", "abc", "abc", QByteArray("abc\0", 4)},
        {"even-size-without-zero", "abcd", "abcd", "abcd"},
        {"odd-size-with-zero", QByteArray("abcd\0", 5), "abcd", "abcd"},
        {"one-byte", "x", "x", QByteArray("x\0", 2)},
    };
    const int fd = connectTo(socketPath(own.hwnd()));
    ASSERT_GE(fd, 0);
    for (const Case &c : cases) {
        ASSERT_TRUE(
            writeAll(fd, frame(ZGB_SEND, ZG_WM_SETTEXT, own.hwnd(), uint32_t(c.payload.size()), 1)
                             + c.payload));
    }
    pollfd ready = {zgbus_thread_fd(), POLLIN, 0};
    zg_msg msg;
    while (received.size() < std::size(cases) && ::poll(&ready, 1, 10000) > 0)
        zgbus_peek_message(&msg);
    ::close(fd);
    ASSERT_EQ(received.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(received[i].size, uint32_t(cases[i].payload.size()));
        EXPECT_EQ(received[i].text8, cases[i].text8);
        EXPECT_EQ(received[i].text16, cases[i].text16);
    }
}

TEST(BusMessages, AHandlerThatSendsBackToTheWaitingSenderDoesNotDeadlock)
{
    std::vector<QByteArray> received;
    OwnWindow own([&](const zg_msg &msg) -> zg_lresult {
        if (msg.message != ZG_WM_SETTEXT)
            return 0;
        received.push_back(reinterpret_cast<const char *>(msg.lParam));
        return 5;
    });
    ASSERT_NE(own.hwnd(), 0u);
    BusPeer peer({QStringLiteral("--window=class=Game,title=g"), QStringLiteral("--reply=9"),
                  QStringLiteral("--send-back=") + handleText(own.hwnd())});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);

    zg_lresult result = 0;
    ASSERT_EQ(zgbus_send_message_timeout(windows[0], 0x8002, 0, 0, 2000, &result), 1);
    EXPECT_EQ(result, 9);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], QByteArray("back"));
    const QString back = peer.waitForLine(QStringLiteral("send-back"));
    EXPECT_EQ(peerField(back, QStringLiteral("ok")), QStringLiteral("1"));
    EXPECT_EQ(peerField(back, QStringLiteral("result")), QStringLiteral("5"));
}

TEST(BusMessages, AHandlerThatSendsBackAcrossTwoThreadsOfOneProcessDoesNotDeadlock)
{
    int backs = 0;
    OwnWindow here(
        [&](const zg_msg &msg) -> zg_lresult { return msg.message == 0x8004 ? ++backs : 0; });
    std::promise<zg_hwnd> otherWindow;
    int nestedOk = -1;
    std::thread other([&] {
        OwnWindow there([&](const zg_msg &msg) -> zg_lresult {
            if (msg.message != 0x8003)
                return 0;
            zg_lresult value = 0;
            nestedOk = zgbus_send_message_timeout(here.hwnd(), 0x8004, 0, 0, 2000, &value);
            return 100 + value;
        });
        otherWindow.set_value(there.hwnd());
        zg_msg msg;
        while (zgbus_get_message(&msg, -1) > 0)
            zgbus_dispatch_message(&msg);
    });
    const zg_hwnd there = otherWindow.get_future().get();

    zg_lresult result = 0;
    EXPECT_EQ(zgbus_send_message_timeout(there, 0x8003, 0, 0, 2000, &result), 1);
    EXPECT_EQ(result, 101);
    EXPECT_EQ(nestedOk, 1);
    EXPECT_EQ(backs, 1);

    EXPECT_EQ(zgbus_post_message(there, ZG_WM_QUIT, 0, 0), 1);
    other.join();
    EXPECT_FALSE(zgbus_is_window(there)) << "a thread's windows end with it";
}

TEST(BusMessages, AnEarlyReplyReleasesTheSenderWhileTheHandlerRuns)
{
    // The handler runs longer than the sender's bound, so only the early reply can release it.
    BusPeer peer({QStringLiteral("--window=class=Game,title=g"), QStringLiteral("--early-reply=7"),
                  QStringLiteral("--hang-ms=3000"), QStringLiteral("--reply=8")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);

    zg_lresult result = 0;
    ASSERT_EQ(zgbus_send_message_timeout(windows[0], 0x8001, 0, 0, 2000, &result), 1);
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(peer.lines(QStringLiteral("handler done")).isEmpty());
    EXPECT_FALSE(peer.waitForLine(QStringLiteral("handler done")).isEmpty());
}

TEST(BusMessages, ASendToAWindowOfTheCallingThreadCallsItsProcedureDirectly)
{
    int calls = 0;
    OwnWindow own([&](const zg_msg &msg) -> zg_lresult {
        ++calls;
        EXPECT_EQ(msg.senderPid, ::getpid());
        EXPECT_EQ(zgbus_reply_message(3), 0) << "nobody waits across threads";
        return 11;
    });
    zg_lresult result = 0;
    ASSERT_EQ(zgbus_send_message_timeout(own.hwnd(), 0x8009, 0, 0, 0, &result), 1);
    EXPECT_EQ(result, 11);
    EXPECT_EQ(calls, 1);
}

TEST(BusMessages, QuitEndsTheLoopOfAThread)
{
    std::promise<zg_hwnd> window;
    std::promise<std::pair<int, zg_wparam>> ended;
    std::thread loop([&] {
        const zg_window_spec spec = {ZG_WINDOW_MESSAGE, "Loop", "t", 0, 0, {}, 0, nullptr, nullptr};
        window.set_value(zgbus_create_window(&spec));
        zg_msg msg;
        int got;
        while ((got = zgbus_get_message(&msg, -1)) > 0)
            zgbus_dispatch_message(&msg);
        ended.set_value({got, msg.wParam});
    });
    const zg_hwnd hwnd = window.get_future().get();
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(zgbus_post_message(hwnd, 0x8001, 0, 0), 1);
    EXPECT_EQ(zgbus_post_message(hwnd, ZG_WM_QUIT, 3, 0), 1);
    const auto result = ended.get_future().get();
    loop.join();
    EXPECT_EQ(result.first, 0);
    EXPECT_EQ(result.second, 3u);
}

TEST(BusMessages, DefaultHandlingOfCloseAndSystemClose)
{
    BusPeer peer({QStringLiteral("--window=kind=message,class=Game,title=a"),
                  QStringLiteral("--window=kind=message,class=Game,title=b"),
                  QStringLiteral("--window=kind=message,class=Game,title=c")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 3);

    zg_lresult result = -1;
    ASSERT_EQ(zgbus_send_message_timeout(windows[0], ZG_WM_CLOSE, 0, 0, 2000, &result), 1);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(zgbus_is_window(windows[0]));

    // SC_CLOSE posts WM_CLOSE, which destroys the window; the peer handles one message at a
    // time, so once it has answered a later send the window is gone.
    ASSERT_EQ(zgbus_post_message(windows[1], ZG_WM_SYSCOMMAND, ZG_SC_CLOSE, 0), 1);
    ASSERT_TRUE(peer.waitForText(QStringLiteral("message hwnd=") + QString::number(windows[1])
                                 + QStringLiteral(" msg=0x82 ")));
    ASSERT_EQ(zgbus_send_message_timeout(windows[2], 0x8001, 0, 0, 2000, &result), 1);
    EXPECT_FALSE(zgbus_is_window(windows[1]));
    EXPECT_TRUE(zgbus_is_window(windows[2]));
    EXPECT_EQ(peer.lines(QStringLiteral("message hwnd=") + QString::number(windows[1]))
                  .filter(QStringLiteral(" msg=0x10 "))
                  .size(),
              1);
}
