// Error values as the downloader passes them between operations (never thrown): a text, the
// system error number it came from, a kind for "is or wraps" tests and the cause it wraps.
#pragma once

#include "Stack.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace fetchrelay {

// A named kind of error, compared by address: `inline const ErrorKind kPause{"pause"};`.
struct ErrorKind
{
    const char *name;
};

class Error
{
public:
    // No error.
    Error() = default;
    explicit Error(std::string text, int sysErrno = 0, const ErrorKind *kind = nullptr);

    // `text` already holds the cause's text where the message shows it (Go's "%w"); the cause
    // stays reachable for is() and sysErrno().
    static Error wrap(std::string text, const Error &cause, const ErrorKind *kind = nullptr);
    // "<op> <path>: <system message>", the form of the system's file errors, with the Windows
    // message text of the error (the platform layer's), which the file-error classifiers read.
    static Error fromErrno(const std::string &op, const std::string &path, int sysErrno);

    explicit operator bool() const { return bool(m_d); }

    // The message; empty for no error.
    const std::string &text() const;
    // The system error number of this error or the nearest wrapped one that has one; 0 if none.
    int sysErrno() const;
    // True when this error or one it wraps is of `kind`.
    bool is(const ErrorKind &kind) const;

    // A copy that carries a call stack (by default the caller's), printed after the text in
    // tracebacks.
    Error withStack(std::string stack = captureStack()) const;
    const std::string &stack() const;

private:
    struct Data;
    std::shared_ptr<const Data> m_d;
};

// A value or the error that kept it from being made (Go's "(T, error)").
template<class T>
class Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    {}
    Result(Error error)
        : m_error(std::move(error))
    {}

    bool ok() const { return !m_error; }
    const Error &error() const { return m_error; }
    // Checked access: asking a failed result for its value throws std::logic_error.
    T &value()
    {
        if (!m_value)
            throw std::logic_error("value of a failed result: " + m_error.text());
        return *m_value;
    }
    const T &value() const { return const_cast<Result *>(this)->value(); }

private:
    std::optional<T> m_value;
    Error m_error;
};

} // namespace fetchrelay

// `{}` prints the text, or "<nil>" for no error (Go's %v).
template<>
struct fmt::formatter<fetchrelay::Error> : fmt::formatter<fmt::string_view>
{
    template<typename FormatContext>
    auto format(const fetchrelay::Error &e, FormatContext &ctx) const
    {
        return fmt::formatter<fmt::string_view>::format(
            e ? fmt::string_view(e.text()) : fmt::string_view("<nil>"), ctx);
    }
};
