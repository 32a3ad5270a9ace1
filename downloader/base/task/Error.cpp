#include "Error.h"

#include "SystemErrorText.h"

namespace fetchrelay {

struct Error::Data
{
    std::string text;
    int sysErrno = 0;
    const ErrorKind *kind = nullptr;
    Error cause;
    std::string stack;
};

Error::Error(std::string text, int sysErrno, const ErrorKind *kind)
    : m_d(std::make_shared<Data>(Data{std::move(text), sysErrno, kind, {}, {}}))
{}

Error Error::wrap(std::string text, const Error &cause, const ErrorKind *kind)
{
    Error e;
    e.m_d = std::make_shared<Data>(Data{std::move(text), 0, kind, cause, {}});
    return e;
}

Error Error::fromErrno(const std::string &op, const std::string &path, int sysErrno)
{
    return Error(platform::fileErrorText(op, path, sysErrno), sysErrno);
}

const std::string &Error::text() const
{
    static const std::string empty;
    return m_d ? m_d->text : empty;
}

int Error::sysErrno() const
{
    for (const Error *e = this; *e; e = &e->m_d->cause) {
        if (e->m_d->sysErrno != 0)
            return e->m_d->sysErrno;
    }
    return 0;
}

bool Error::is(const ErrorKind &kind) const
{
    for (const Error *e = this; *e; e = &e->m_d->cause) {
        if (e->m_d->kind == &kind)
            return true;
    }
    return false;
}

Error Error::withStack(std::string stack) const
{
    if (!m_d)
        return *this;
    auto data = std::make_shared<Data>(*m_d);
    data->stack = std::move(stack);
    Error e;
    e.m_d = std::move(data);
    return e;
}

const std::string &Error::stack() const
{
    static const std::string empty;
    return m_d ? m_d->stack : empty;
}

} // namespace fetchrelay
