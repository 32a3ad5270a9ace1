// The message bus's frames as another process of the same user may write them: the bytes go
// down a real connection to a window of this process, which serves them as any window does;
// its procedure reads every payload the bus hands it. Each frame's target is set to the window
// (frames for another window are refused before anything else is read).
#include "FuzzSupport.h"

#include "bus_internal.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kSetText = 0x000C;
constexpr std::uint32_t kCopyData = 0x004A;

volatile unsigned char g_sink;

void readAll(const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(data);
    unsigned char sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum ^= bytes[i];
    g_sink = sum;
}

// Touches what the bus hands over and never lets a message end the window.
zg_lresult procedure(void *, const zg_msg *msg)
{
    if (msg->message == kSetText && msg->sent && msg->lParam)
        readAll(reinterpret_cast<const void *>(msg->lParam), msg->textSize + 3);
    if (msg->message == kCopyData && msg->sent && msg->lParam) {
        const auto *block = reinterpret_cast<const zg_copydata *>(msg->lParam);
        if (block->cbData)
            readAll(block->lpData, block->cbData);
    }
    return 1;
}

void quiet(int, const char *) {}

struct Window
{
    Window()
    {
        zgbus_set_log_handler(quiet);
        zg_window_spec spec{};
        spec.kind = ZG_WINDOW_MESSAGE;
        spec.className = "FuzzTarget";
        spec.title = "frames";
        spec.proc = procedure;
        handle = zgbus_create_window(&spec);
        char dir[512];
        if (!handle || zgbus_runtime_dir(dir, sizeof dir) != 0)
            std::abort();
        zgb_socket_path(dir, handle, socketPath, sizeof socketPath);
    }
    zg_hwnd handle = 0;
    char socketPath[600];
};

Window &window()
{
    static Window *w = new Window;
    return *w;
}

std::string addressed(const std::uint8_t *data, std::size_t size, zg_hwnd handle)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    std::size_t at = 0;
    while (at + ZGB_HEADER_SIZE <= bytes.size()) {
        for (int i = 0; i < 8; ++i)
            bytes[at + 16 + i] = char((std::uint64_t(handle) >> (8 * i)) & 0xff);
        std::uint32_t payload = 0;
        std::memcpy(&payload, bytes.data() + at + 48, 4);
        at += ZGB_HEADER_SIZE + std::min<std::size_t>(payload, bytes.size() - at);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::isolate();
    window();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Window &w = window();
    const std::string bytes = addressed(data, size, w.handle);

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, w.socketPath, sizeof address.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        std::abort();
    // Written while the window serves, so that a large input never fills the socket.
    std::size_t written = 0;
    bool closedByBus = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!closedByBus) {
        if (written < bytes.size()) {
            const ssize_t n = send(fd, bytes.data() + written, bytes.size() - written,
                                   MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0)
                written += std::size_t(n);
            else if (errno != EAGAIN)
                break;
            if (written == bytes.size())
                shutdown(fd, SHUT_WR);
        } else if (bytes.empty()) {
            shutdown(fd, SHUT_WR);
        }
        zg_msg msg;
        while (zgbus_peek_message(&msg) == 1)
            zgbus_dispatch_message(&msg);
        pollfd items[2] = {{fd, POLLIN, 0}, {zgbus_thread_fd(), POLLIN, 0}};
        poll(items, 2, 1);
        if (items[0].revents & (POLLIN | POLLHUP)) {
            char replies[4096];
            const ssize_t n = recv(fd, replies, sizeof replies, MSG_DONTWAIT);
            closedByBus = n == 0 || (n < 0 && errno != EAGAIN);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "the window kept a finished connection open for 5 s\n");
            std::abort();
        }
    }
    close(fd);
    zg_msg msg;
    while (zgbus_peek_message(&msg) == 1)
        zgbus_dispatch_message(&msg);
    return 0;
}
