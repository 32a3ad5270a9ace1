/*
 * Talks to a bus window below the C client: a window handle becomes a socket path, connectTo opens
 * it, frame builds a header from the caller's values, writeAll sends bytes and closedByPeer
 * watches for the serving side to hang up. The caller owns the descriptor and closes it.
 */
#include "RawPeer.h"

#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

QString runtimeDir()
{
    char dir[108];
    return zgbus_runtime_dir(dir, sizeof dir) == 0 ? QString::fromUtf8(dir) : QString();
}

QByteArray socketPath(zg_hwnd hwnd)
{
    return QFile::encodeName(runtimeDir() + QLatin1Char('/') + QString::number(hwnd) + ".sock");
}

int connectTo(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        // close may overwrite errno, so connect's reason is kept across it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

QByteArray frame(uint8_t type, uint32_t message, zg_hwnd target, uint32_t payloadSize,
                 zg_wparam wParam)
{
    zgb_frame f = {};
    f.type = type;
    f.seq = 1;
    f.message = message;
    f.target = target;
    f.wParam = wParam;
    f.payloadSize = payloadSize;
    QByteArray bytes(ZGB_HEADER_SIZE, '\0');
    zgb_encode_header(&f, reinterpret_cast<unsigned char *>(bytes.data()));
    return bytes;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    // A partial send counts as failure. MSG_NOSIGNAL makes a closed peer an error result instead
    // of a SIGPIPE.
    return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

bool closedByPeer(int fd, int timeoutMs)
{
    char buffer[256];
    for (;;) {
        pollfd p = {fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0)
            return true;
        // A reset counts as closed too: the peer may close with our bytes still unread.
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            return errno == ECONNRESET;
    }
}
