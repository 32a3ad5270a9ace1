#include "ProcessEnd.h"

#include "SpdLog.h"

#include <unistd.h>

namespace update {
namespace {

Terminator &installed()
{
    static Terminator terminator;
    return terminator;
}

} // namespace

void terminateProcess(int code)
{
    if (installed()) {
        installed()(code);
        return;
    }
    flushSpdLog();
    ::_exit(code);
}

void setTerminator(Terminator terminator)
{
    installed() = std::move(terminator);
}

} // namespace update
