// The error of an archive operation: a message and an HRESULT-style code, which is never 0
// because callers treat any non-zero code as a failure.
#pragma once

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string>

class BitException : public std::runtime_error
{
public:
    static constexpr int32_t kFileNotFound = static_cast<int32_t>(0x80070002); // ENOENT
    static constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80070005); // EACCES, EPERM
    static constexpr int32_t kDiskFull = static_cast<int32_t>(0x80070070);     // ENOSPC
    // Corrupt, unsupported or unsafe input, and every other failure.
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80004005);
    // The caller's abort flag was set (E_ABORT).
    static constexpr int32_t kAborted = static_cast<int32_t>(0x80004004);

    // The step of a file entry's output that failed, when the failure is one of them.
    enum class OutputStep {
        None,
        RemoveExisting, // what stands at the entry's output path could not be removed
        Create,         // the entry's output file could not be created
    };

    BitException(const std::string &message, int32_t code, OutputStep step = OutputStep::None)
        : std::runtime_error(message)
        , m_code(code)
        , m_step(step)
    {}

    int32_t code() const noexcept { return m_code; }
    OutputStep outputStep() const noexcept { return m_step; }

    // The code of an errno value.
    static int32_t codeOfErrno(int error)
    {
        switch (error) {
        case ENOENT:
            return kFileNotFound;
        case EACCES:
        case EPERM:
            return kAccessDenied;
        case ENOSPC:
            return kDiskFull;
        default:
            return kFailed;
        }
    }

private:
    int32_t m_code;
    OutputStep m_step;
};
