// Stand-in for the service control manager's calls: StartServiceCtrlDispatcherW,
// RegisterServiceCtrlHandlerW and SetServiceStatus, with the Windows numbers.
//
// A Linux service is a user daemon. It runs under a manager when NOTIFY_SOCKET is set (systemd,
// Type=notify) or when ZORVA_SERVICE_FOREGROUND=1 (a manual or scripted run); otherwise
// `dispatch` fails with 1063, as a program started by hand does. `dispatch` runs the service
// main routine on a thread of its own; the calling thread reads SIGTERM and SIGINT from a
// signalfd and hands each to the registered handler as SERVICE_CONTROL_STOP. It returns once
// the main routine has returned. Status reports go to sd_notify (START_PENDING with
// EXTEND_TIMEOUT_USEC= the wait hint, RUNNING with READY=1, STOP_PENDING with STOPPING=1, each
// with STATUS=<state> checkpoint=<n> exit=<code>); in foreground mode the same text goes to the
// log at debug level.
#pragma once

#include "ProcessWideLayer.h"

#include <QString>

#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

constexpr std::uint32_t kServiceWin32OwnProcess = 16;
constexpr std::uint32_t kServiceStopped = 1;
constexpr std::uint32_t kServiceStartPending = 2;
constexpr std::uint32_t kServiceStopPending = 3;
constexpr std::uint32_t kServiceRunning = 4;
constexpr std::uint32_t kServiceControlStop = 1;
constexpr std::uint32_t kServiceControlInterrogate = 4;
constexpr std::uint32_t kServiceAcceptStop = 1;
constexpr int kErrorFailedServiceControllerConnect = 1063;

// SERVICE_STATUS, its fields in the system's order.
struct ServiceStatus
{
    std::uint32_t serviceType = kServiceWin32OwnProcess;
    std::uint32_t currentState = 0;
    std::uint32_t controlsAccepted = 0;
    std::uint32_t win32ExitCode = 0;
    std::uint32_t serviceSpecificExitCode = 0;
    std::uint32_t checkPoint = 0;
    std::uint32_t waitHint = 0;

    bool operator==(const ServiceStatus &other) const;
};

using ServiceMain = std::function<void()>;
using ServiceControlHandler = std::function<void(std::uint32_t control)>;

// SIGTERM and SIGINT, which the Linux layer delivers as SERVICE_CONTROL_STOP. A thread that the
// service starts before `dispatch` must have them blocked: one that took a signal would end the
// process.
sigset_t serviceStopSignals();

class LinuxServiceManagerLayer;

class ServiceManagerLayer : public ProcessWideLayer<ServiceManagerLayer, LinuxServiceManagerLayer>
{
public:
    virtual ~ServiceManagerLayer() = default;

    // 0 once `serviceMain` has run and returned; 1063 when no manager runs this process. The
    // Linux layer leaves the stop signals blocked on the calling thread when it returns 0.
    virtual int dispatch(const QString &name, ServiceMain serviceMain) = 0;
    virtual bool registerHandler(const QString &name, ServiceControlHandler handler) = 0;
    virtual bool setStatus(const ServiceStatus &status) = 0;
};

class LinuxServiceManagerLayer : public ServiceManagerLayer
{
public:
    int dispatch(const QString &name, ServiceMain serviceMain) override;
    bool registerHandler(const QString &name, ServiceControlHandler handler) override;
    bool setStatus(const ServiceStatus &status) override;

private:
    std::mutex m_mutex;
    ServiceControlHandler m_handler;
    // A stop signal read before the main routine registered its handler; registerHandler
    // delivers it.
    bool m_stopPending = false;
};

// For tests: `dispatch` runs the main routine on a thread of its own and returns when it has
// returned; `deliver` hands any control code to the registered handler; every status is kept.
class FakeServiceManagerLayer : public ServiceManagerLayer
{
public:
    explicit FakeServiceManagerLayer(bool registers = true) : m_registers(registers) {}

    int dispatch(const QString &name, ServiceMain serviceMain) override;
    bool registerHandler(const QString &name, ServiceControlHandler handler) override;
    bool setStatus(const ServiceStatus &status) override;

    // Waits until a status of `state` was reported; false when `deadlineMs` passed first.
    bool waitForState(std::uint32_t state, int deadlineMs = 60000);
    // Calls the handler on the calling thread; false when none is registered.
    bool deliver(std::uint32_t control);
    std::vector<ServiceStatus> statuses() const;

private:
    const bool m_registers;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    ServiceControlHandler m_handler;
    std::vector<ServiceStatus> m_statuses;
};

} // namespace platform
