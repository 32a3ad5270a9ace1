#include "ServiceManager.h"

#include <spdlog/spdlog.h>
#include <systemd/sd-daemon.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

bool underNotifySocket()
{
    const char *socket = std::getenv("NOTIFY_SOCKET");
    return socket && *socket;
}

bool inForeground()
{
    const char *foreground = std::getenv("ZORVA_SERVICE_FOREGROUND");
    return foreground && std::string(foreground) == "1";
}

const char *stateName(std::uint32_t state)
{
    switch (state) {
    case kServiceStopped:
        return "STOPPED";
    case kServiceStartPending:
        return "START_PENDING";
    case kServiceStopPending:
        return "STOP_PENDING";
    case kServiceRunning:
        return "RUNNING";
    default:
        return "UNKNOWN";
    }
}

} // namespace

bool ServiceStatus::operator==(const ServiceStatus &other) const
{
    return serviceType == other.serviceType && currentState == other.currentState
           && controlsAccepted == other.controlsAccepted && win32ExitCode == other.win32ExitCode
           && serviceSpecificExitCode == other.serviceSpecificExitCode
           && checkPoint == other.checkPoint && waitHint == other.waitHint;
}

sigset_t serviceStopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    return stops;
}

int LinuxServiceManagerLayer::dispatch(const QString &, ServiceMain serviceMain)
{
    if (!underNotifySocket() && !inForeground())
        return kErrorFailedServiceControllerConnect;

    // Blocked before the main routine's thread starts, so that every thread inherits the mask
    // and the signals reach only the signalfd.
    const sigset_t stops = serviceStopSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    const int stopSignals = ::signalfd(-1, &stops, SFD_CLOEXEC);
    const int finished = ::eventfd(0, EFD_CLOEXEC);
    if (stopSignals < 0 || finished < 0) {
        const int error = errno;
        if (stopSignals >= 0)
            ::close(stopSignals);
        if (finished >= 0)
            ::close(finished);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return error;
    }

    std::thread main([&] {
        serviceMain();
        const std::uint64_t one = 1;
        while (::write(finished, &one, sizeof one) < 0 && errno == EINTR) {
        }
    });
    pollfd watched[2] = {{stopSignals, POLLIN, 0}, {finished, POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[1].revents)
            break;
        if (watched[0].revents) {
            signalfd_siginfo info;
            if (::read(stopSignals, &info, sizeof info) == sizeof info) {
                ServiceControlHandler handler;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    handler = m_handler;
                    // Early in the start: kept for the handler, never lost.
                    m_stopPending = m_stopPending || !handler;
                }
                if (handler)
                    handler(kServiceControlStop);
            }
        }
    }
    main.join();
    ::close(stopSignals);
    ::close(finished);
    // The stop signals stay blocked: the service has stopped, and a later one (a second Ctrl-C,
    // a manager's repeated stop) must not end the process before it has written its log's end.
    return 0;
}

bool LinuxServiceManagerLayer::registerHandler(const QString &, ServiceControlHandler handler)
{
    bool stop = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handler = handler;
        stop = std::exchange(m_stopPending, false);
    }
    if (stop && handler)
        handler(kServiceControlStop);
    return true;
}

bool LinuxServiceManagerLayer::setStatus(const ServiceStatus &status)
{
    std::string text = "STATUS=" + std::string(stateName(status.currentState))
                       + " checkpoint=" + std::to_string(status.checkPoint)
                       + " exit=" + std::to_string(status.win32ExitCode);
    switch (status.currentState) {
    case kServiceStartPending:
        text += "\nEXTEND_TIMEOUT_USEC=" + std::to_string(std::uint64_t(status.waitHint) * 1000);
        break;
    case kServiceRunning:
        text += "\nREADY=1";
        break;
    case kServiceStopPending:
        text += "\nSTOPPING=1";
        break;
    default:
        break;
    }
    if (!underNotifySocket()) {
        SPDLOG_DEBUG("[service] {}", text);
        return true;
    }
    return sd_notify(0, text.c_str()) > 0;
}

int FakeServiceManagerLayer::dispatch(const QString &, ServiceMain serviceMain)
{
    std::thread main(std::move(serviceMain));
    main.join();
    return 0;
}

bool FakeServiceManagerLayer::registerHandler(const QString &, ServiceControlHandler handler)
{
    if (!m_registers)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handler = std::move(handler);
    return true;
}

bool FakeServiceManagerLayer::setStatus(const ServiceStatus &status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_statuses.push_back(status);
    m_changed.notify_all();
    return true;
}

bool FakeServiceManagerLayer::waitForState(std::uint32_t state, int deadlineMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(deadlineMs), [&] {
        for (const ServiceStatus &status : m_statuses) {
            if (status.currentState == state)
                return true;
        }
        return false;
    });
}

bool FakeServiceManagerLayer::deliver(std::uint32_t control)
{
    ServiceControlHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        handler = m_handler;
    }
    if (!handler)
        return false;
    handler(control);
    return true;
}

std::vector<ServiceStatus> FakeServiceManagerLayer::statuses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statuses;
}

} // namespace platform
