#include "LogPipe.h"

#include "LogRecords.h"
#include "log_impl.h"

#include <unistd.h>

#include <stdexcept>

namespace {

// The end of the prefix that every line keeps, whatever the options.
const char kPrefixEnd[] = "<<<<";
const char kMarker[] = "--- end of the lines so far ---";

const int *pipeFds()
{
    static int fds[2] = {-1, -1};
    static const bool made = ::pipe(fds) == 0;
    if (!made)
        throw std::runtime_error("no pipe for the log");
    return fds;
}

} // namespace

LogPipe::LogPipe(int level)
{
    qbase::Log_Impl &log = qbase::Log_Impl::Instance();
    log.SetFileDescriptor(pipeFds()[1]);
    log.ClearFlags(0xFF);
    log.SetKey(kTestLogKey);
    log.SetLevel(level);
}

LogPipe::~LogPipe()
{
    qbase::Log_Impl::Instance().SetLevel(-1);
}

std::vector<std::string> LogPipe::lines()
{
    qbase::Log_Impl::Instance().Write(6, "", 0, "%s", kMarker);
    std::vector<std::string> lines;
    for (;;) {
        const std::vector<std::string> record = decipherLogRecords(readRecord(), kTestLogKey);
        if (record.empty() || record[0].find(kMarker) != std::string::npos)
            return lines;
        const std::size_t prefixEnd = record[0].find(kPrefixEnd);
        lines.push_back(prefixEnd == std::string::npos
                            ? record[0]
                            : record[0].substr(prefixEnd + sizeof kPrefixEnd - 1));
    }
}

std::string LogPipe::readRecord()
{
    std::string record;
    char c = 0;
    while (::read(pipeFds()[0], &c, 1) == 1) {
        record += c;
        if (c == '\n')
            break;
    }
    return record;
}
