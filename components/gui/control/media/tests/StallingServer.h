// A one-route HTTP server on its own thread: every request gets `body`; when the declared length
// is larger than the body, the rest never comes: the connection stays open until the server
// goes, or with `cutShort` it is reset at once.
#pragma once

#include <QByteArray>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// The constructor listens before it starts the thread, so a client can connect as soon as the
// object exists. The thread accepts and answers one connection after another and stores each
// descriptor; nothing is closed before the destructor, which is what keeps a stalled connection
// open.
class StallingServer
{
public:
    // A negative declared length stands for the body's real size. It is taken from m_body, because
    // `body` has been moved from by then; m_body therefore has to stay declared before m_declared.
    StallingServer(QByteArray body, qint64 declaredLength,
                   QByteArray type = "application/octet-stream", bool cutShort = false)
        : m_body(std::move(body))
        , m_cutShort(cutShort)
        , m_declared(declaredLength < 0 ? m_body.size() : declaredLength)
        , m_type(std::move(type))
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, so the system picks a free one, and getsockname() reads it back for
        // url(). Servers running side by side do not collide.
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (::pipe2(m_stop, O_CLOEXEC) == 0)
            m_thread = std::thread([this] { serve(); });
    }

    ~StallingServer()
    {
        // The byte makes the pipe readable and ends the poll() in serve(). The thread is joined
        // before anything is closed, because it uses these descriptors and appends to
        // m_connections.
        const char byte = 1;
        const ssize_t written = ::write(m_stop[1], &byte, 1);
        (void)written;
        if (m_thread.joinable())
            m_thread.join();
        for (const int connection : m_connections)
            ::close(connection);
        ::close(m_listener);
        ::close(m_stop[0]);
        ::close(m_stop[1]);
    }

    std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    void serve()
    {
        for (;;) {
            // Waits without a timeout for a client or for the stop byte. The stop pipe is looked
            // at first, so a client waiting at the same moment is not accepted any more.
            pollfd fds[2] = {{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || fds[0].revents)
                return;
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            m_connections.push_back(connection);
            answer(connection);
        }
    }

    void answer(int connection)
    {
        QByteArray request;
        char buffer[4096];
        // A request may arrive in pieces, so it is read up to the empty line that ends its
        // headers. Its path and headers are not looked at: whatever is asked for, the reply is the
        // same.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0)
                return;
            request.append(buffer, int(got));
        }
        const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: " + m_type
                                 + "\r\nContent-Length: " + QByteArray::number(m_declared)
                                 + "\r\n\r\n" + m_body;
        const ssize_t sent
            = ::send(connection, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
        (void)sent;
        // With the whole body sent, the sending side is closed and the client sees the end of the
        // data. A larger declared length without m_cutShort matches neither branch, so the client
        // goes on waiting for the rest.
        if (m_declared <= m_body.size()) {
            ::shutdown(connection, SHUT_WR);
        } else if (m_cutShort) {
            const linger reset{1, 0};
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::shutdown(connection, SHUT_RDWR);
        }
    }

    QByteArray m_body;
    bool m_cutShort;
    qint64 m_declared;
    QByteArray m_type;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    quint16 m_port = 0;
    std::vector<int> m_connections;
    std::thread m_thread;
};
