// Frames the bus must refuse: from another user, naming a window the sender does not own,
// oversized, incomplete, malformed, or none at all. Each is dropped with a log line and the
// window serves on.
#include "BusPeer.h"
#include "OwnBusFolder.h"
#include "QtPrinters.h"
#include "RawPeer.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `body` in a child process under uid/gid 65534; the child's exit code.
int runAsNobody(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void setMode(const QString &path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

} // namespace

// The other user's case opens the bus folder and the folder above it for a moment.
class BusRejections : public OwnBusFolder
{
};

TEST_F(BusRejections, AnotherUserCannotDeliver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "switching to another uid needs root";
    BusPeer peer({QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    const QByteArray path = socketPath(windows[0]);
    const QByteArray post = frame(ZGB_POST, 0x8005, windows[0]);

    // The folder's mode keeps the other user out.
    EXPECT_EQ(runAsNobody([&] { return connectTo(path) < 0 && errno == EACCES ? 10 : 11; }), 10);

    // With the folder opened up the connection is made, and the uid check drops it.
    const QString dir = runtimeDir();
    const QString sandbox = QFileInfo(dir).absolutePath();
    setMode(sandbox, 0711);
    setMode(dir, 0711);
    setMode(QFile::decodeName(path), 0777);
    // The receiver may drop the connection before the frame is written; both count.
    const int connected = runAsNobody([&] {
        const int fd = connectTo(path);
        if (fd < 0)
            return 21;
        writeAll(fd, post);
        return 20;
    });
    setMode(dir, 0700);
    setMode(sandbox, 0700);
    EXPECT_EQ(connected, 20);
    EXPECT_TRUE(peer.waitForText(QStringLiteral("dropped a connection from uid 65534")));

    ASSERT_EQ(zgbus_post_message(windows[0], 0x8006, 0, 0), 1);
    EXPECT_FALSE(peer.waitForLine(QStringLiteral("message")).isEmpty());
    EXPECT_TRUE(
        peer.lines(QStringLiteral("message")).filter(QStringLiteral("msg=0x8005")).isEmpty());
}

TEST_F(BusRejections, AFrameNamingAWindowTheSenderDoesNotOwnIsDropped)
{
    BusPeer target({QStringLiteral("--window=class=Game,title=target")});
    BusPeer other({QStringLiteral("--window=class=Game,title=other")});
    const QList<zg_hwnd> targetWindows = target.ready();
    const QList<zg_hwnd> otherWindows = other.ready();
    ASSERT_EQ(targetWindows.size(), 1);
    ASSERT_EQ(otherWindows.size(), 1);
    const char block[] = "ticket";

    zg_lresult result = 0;
    EXPECT_EQ(zgbus_send_copydata(targetWindows[0], otherWindows[0], 0, block, sizeof block, 300,
                                  &result),
              0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_TIMEOUT));
    EXPECT_TRUE(target.waitForText(
        QStringLiteral("naming window %1, which that process does not own").arg(otherWindows[0])));

    // A sending window of our own passes, and the receiver sees it.
    const zg_window_spec spec = {ZG_WINDOW_MESSAGE, "Mine", "m", 0, 0, {}, 0, nullptr, nullptr};
    const zg_hwnd mine = zgbus_create_window(&spec);
    ASSERT_EQ(zgbus_send_copydata(targetWindows[0], mine, 3, block, sizeof block, 2000, &result),
              1);
    const QString line = target.waitForLine(QStringLiteral("message"));
    EXPECT_EQ(peerField(line, QStringLiteral("from")), QString::number(mine));
    EXPECT_EQ(peerField(line, QStringLiteral("pid")), QString::number(::getpid()));
}

TEST_F(BusRejections, BadFramesAreDroppedAndTheWindowServesOn)
{
    BusPeer peer({QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    const zg_hwnd hwnd = windows[0];
    QByteArray badMagic = frame(ZGB_POST, 0x8001, hwnd);
    badMagic[0] = 'X';
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString logged;
    };
    const Case cases[] = {
        {"oversized", frame(ZGB_SEND, ZG_WM_COPYDATA, hwnd, 70000) + QByteArray(1000, 'x'),
         QStringLiteral("payload above 64 KiB")},
        {"bad-magic", badMagic, QStringLiteral("bad magic")},
        {"other-target", frame(ZGB_POST, 0x8001, hwnd + 1),
         QStringLiteral("addressed to another window")},
        {"payload-on-post", frame(ZGB_POST, 0x8001, hwnd, 4) + "abcd",
         QStringLiteral("payload on a message that carries none")},
        {"stalled-half-frame", frame(ZGB_POST, 0x8001, hwnd).left(20),
         QStringLiteral("not complete within 1 s")},
        {"idle-connection", QByteArray(), QStringLiteral("no frame within 1 s")},
    };
    uint32_t marker = 0x8100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = connectTo(socketPath(hwnd));
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(writeAll(fd, c.bytes));

        ASSERT_EQ(zgbus_post_message(hwnd, ++marker, 0, 0), 1);
        const QString served = peer.waitForLine(QStringLiteral("message"));
        EXPECT_EQ(peerField(served, QStringLiteral("msg")),
                  QStringLiteral("0x%1").arg(marker, 0, 16));
        EXPECT_TRUE(peer.waitForText(c.logged));
        ::close(fd);
    }
    EXPECT_EQ(peer.lines(QStringLiteral("message")).size(), int(std::size(cases)));
}
