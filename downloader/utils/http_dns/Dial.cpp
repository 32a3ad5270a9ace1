#include "Dial.h"

#include "Random.h"

#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/CancelFd.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace fetchrelay::http_dns {
namespace {

constexpr int kConnectTimeoutMs = 30000;

Error dialError(const std::string &network, const std::string &address, const std::string &why)
{
    return Error("dial " + network + " " + address + ": " + why);
}

// Connects one socket to one resolved address.
Result<int> connectTo(const ContextPtr &ctx, const std::string &network, const std::string &address,
                      const addrinfo &ai)
{
    const int fd
        = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai.ai_protocol);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
        // Out of descriptors: no later attempt can do better, so the run ends and says why.
        throw base::Exception(
            fmt::format("dial {} {}: socket: {}", network, address, std::strerror(errno)), 101);
    }
    if (fd < 0)
        return dialError(network, address, std::strerror(errno));
    auto fail = [&](const std::string &why) -> Result<int> {
        ::close(fd);
        return dialError(network, address, why);
    };
    if (::connect(fd, ai.ai_addr, ai.ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS)
        return fail("connect: " + std::string(std::strerror(errno)));
    CancelFd cancel(ctx);
    pollfd fds[2] = {{fd, POLLOUT, 0}, {cancel.fd(), POLLIN, 0}};
    int ready;
    do {
        ready = ::poll(fds, 2, kConnectTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (fds[1].revents) {
        ::close(fd);
        return ctx->err();
    }
    if (ready == 0)
        return fail("i/o timeout");
    int soError = 0;
    socklen_t len = sizeof soError;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0)
        return fail("connect: " + std::string(std::strerror(soError)));
    return fd;
}

curl_socket_t openSocket(void *clientp, curlsocktype purpose, curl_sockaddr *)
{
    if (purpose != CURLSOCKTYPE_IPCXN)
        return CURL_SOCKET_BAD;
    auto *target = static_cast<DialTarget *>(clientp);
    try {
        Result<int> fd = target->dial(target->ctx, "tcp", target->address);
        return fd.ok() ? fd.value() : CURL_SOCKET_BAD;
    } catch (...) {
        target->raised = std::current_exception();
        return CURL_SOCKET_BAD;
    }
}

int alreadyConnected(void *, curl_socket_t, curlsocktype)
{
    return CURL_SOCKOPT_ALREADY_CONNECTED;
}

} // namespace

bool SplitHostPort(const std::string &address, std::string &host, std::string &port)
{
    if (!address.empty() && address[0] == '[') {
        const std::size_t close = address.find(']');
        if (close == std::string::npos || close + 1 >= address.size() || address[close + 1] != ':')
            return false;
        host = address.substr(1, close - 1);
        port = address.substr(close + 2);
        return true;
    }
    const std::size_t colon = address.rfind(':');
    if (colon == std::string::npos || address.find(':') != colon)
        return false;
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    return true;
}

std::string JoinHostPort(const std::string &host, const std::string &port)
{
    return host.find(':') != std::string::npos ? "[" + host + "]:" + port : host + ":" + port;
}

SystemAddresses systemLookup(const std::string &host)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0)
        return {{}, gai_strerror(rc)};
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
    SystemAddresses answer{{}, "<nil>"};
    for (const addrinfo *ai = found; ai; ai = ai->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void *at = ai->ai_family == AF_INET
                             ? static_cast<const void *>(
                                 &reinterpret_cast<const sockaddr_in *>(ai->ai_addr)->sin_addr)
                             : &reinterpret_cast<const sockaddr_in6 *>(ai->ai_addr)->sin6_addr;
        ::inet_ntop(ai->ai_family, at, text, sizeof text);
        if (std::find(answer.addrs.begin(), answer.addrs.end(), text) == answer.addrs.end())
            answer.addrs.push_back(text);
    }
    return answer;
}

Result<int> ordinaryDial(const ContextPtr &ctx, const std::string &network,
                         const std::string &address)
{
    std::string host, port;
    if (!SplitHostPort(address, host, port))
        return dialError(network, address, "missing port in address");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0)
        return dialError(network, address, std::string("lookup ") + host + ": " + gai_strerror(rc));
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> list(found, &freeaddrinfo);
    Error last;
    for (const addrinfo *ai = found; ai; ai = ai->ai_next) {
        Result<int> fd = connectTo(ctx, network, address, *ai);
        if (fd.ok())
            return fd;
        last = fd.error();
        if (ctx->done())
            break;
    }
    return last;
}

const std::string &pickDialAddress(const std::vector<std::string> &ips)
{
    const std::size_t choices = std::min(DNSRandomDialCount, ips.size());
    return ips[std::size_t(Util::randomBetween(0, std::int64_t(choices) - 1))];
}

const DialTexts kHttpDnsDialTexts{"http dns split host port failed:", "http dns lookup failed:",
                                  "http dns lookup returned no IPs:", "http dial failed:"};
const DialTexts kSystemDialTexts{"split host port failed:", "dns lookup failed:",
                                 "dns lookup failed, no ip found:", "dial failed:"};

Result<int> randomDial(const ContextPtr &ctx, const std::string &network,
                       const std::string &address, HostLookup &resolver, const DialFunc &dial,
                       const DialTexts &texts)
{
    std::string host, port;
    if (!SplitHostPort(address, host, port)) {
        FR_LOG.error(texts.splitFailed, network + " " + address);
        return dial(ctx, network, address);
    }
    Result<std::vector<std::string>> ips = resolver.LookupHost(ctx, host);
    if (!ips.ok()) {
        FR_LOG.withError(ips.error()).error(texts.lookupFailed, network + " " + host);
        return dial(ctx, network, address);
    }
    if (ips.value().empty()) {
        FR_LOG.error(texts.noAddress, network + " " + host);
        return dial(ctx, network, address);
    }
    const std::string chosen = JoinHostPort(pickDialAddress(ips.value()), port);
    Result<int> fd = dial(ctx, network, chosen);
    if (fd.ok())
        return fd;
    FR_LOG.withError(fd.error()).error(texts.dialFailed, network + " " + chosen);
    return dial(ctx, network, address);
}

void installDialer(CURL *handle, DialTarget *target)
{
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, target);
    curl_easy_setopt(handle, CURLOPT_SOCKOPTFUNCTION, alreadyConnected);
    curl_easy_setopt(handle, CURLOPT_SOCKOPTDATA, target);
}

} // namespace fetchrelay::http_dns
