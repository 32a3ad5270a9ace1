#include "CancelFd.h"

#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace fetchrelay {

CancelFd::CancelFd(const ContextPtr &ctx)
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_fd < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    m_registration = ctx->onCancel([fd = m_fd] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    });
}

CancelFd::~CancelFd()
{
    m_registration.reset();
    ::close(m_fd);
}

} // namespace fetchrelay
