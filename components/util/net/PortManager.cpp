/*
 * Finds a port by binding test sockets. allocatePort builds the candidate set without the ports in
 * usedPorts, and availablePortLocked tries them one after the other; if none can be bound, the
 * system picks a port. The mutex is not recursive, so availablePortLocked expects it held and does
 * not lock it again. A recorded port stays out of later allocations until releasePort.
 */
#include "PortManager.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>

#include <spdlog/spdlog.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The highest documented base, 50000, gives the candidates 50000 to 54999, which still fit the 16
// bits of a port.
constexpr int kCandidateCount = 5000;

// A port that the system assigns to a socket bound to port 0; 0 when that fails.
int systemAssignedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    int port = 0;
    if (const int result = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        result != 0) {
        SPDLOG_ERROR("Call Bind Error: {}", result);
    } else {
        socklen_t length = sizeof address;
        if (const int named = ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
            named != 0)
            SPDLOG_ERROR("Call getsockname Error: {}", named);
        else
            port = ntohs(address.sin_port);
    }
    if (const int closed = ::close(fd); closed != 0)
        SPDLOG_ERROR("Call closesocket Error: {}, Error No: {}", closed, errno);
    return port;
}

int getAvaPort()
{
    const int port = systemAssignedPort();
    if (port == 0) {
        SPDLOG_ERROR("getAvaPort not suc");
        return -1;
    }
    SPDLOG_INFO("getAvaPort suc, port is {}", port);
    return port;
}

} // namespace

PortManager &PortManager::instance()
{
    static PortManager manager;
    return manager;
}

int PortManager::allocatePort(int base)
{
    const int first = base == 0 ? 20000 : base;
    std::lock_guard<std::mutex> lock(m_mutex);
    QSet<int> candidates;
    candidates.reserve(kCandidateCount);
    for (int port = first; port < first + kCandidateCount; ++port) {
        if (!usedPorts.contains(port))
            candidates.insert(port);
    }
    return availablePortLocked(candidates);
}

void PortManager::releasePort(int port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    usedPorts.remove(port);
}

int PortManager::movePort(int taken, int base)
{
    // Allocating first keeps `taken` out of the candidates, since it is still recorded. Each of
    // the two calls locks the mutex for itself, so it must not be held here.
    const int port = allocatePort(base);
    if (port != -1)
        releasePort(taken);
    return port;
}

int PortManager::getAvailablePort(const QSet<int> &candidates)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return availablePortLocked(candidates);
}

int PortManager::availablePortLocked(const QSet<int> &candidates)
{
    int port = -1;
    try {
        QTcpSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy); // an application-wide proxy must not take part
        for (const int candidate : candidates) {
            if (socket.bind(QHostAddress::Any, static_cast<quint16>(candidate),
                            QAbstractSocket::DontShareAddress)) {
                port = candidate;
                break;
            }
        }
        // Closing frees the port that was just tested, so that the caller's program can bind it.
        socket.close();
        if (port == -1) {
            SPDLOG_WARN("getAvailablePort not suc, will try getAvaPort");
            port = getAvaPort();
        }
        // A port that the system picked outside the candidates is not recorded, so releasing it
        // later has no effect.
        if (candidates.contains(port))
            usedPorts.insert(port);
    } catch (const std::exception &) {
        SPDLOG_ERROR("getAvailablePort error");
    }
    return port;
}
