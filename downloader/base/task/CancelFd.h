// A descriptor that becomes readable once a context is cancelled, so that a wait on sockets
// (poll) also ends on cancellation.
#pragma once

#include "Context.h"

namespace fetchrelay {

class CancelFd
{
public:
    explicit CancelFd(const ContextPtr &ctx);
    ~CancelFd();
    CancelFd(const CancelFd &) = delete;
    CancelFd &operator=(const CancelFd &) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd;
    CancelRegistration m_registration;
};

} // namespace fetchrelay
