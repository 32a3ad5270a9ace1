// The downloader's command line: one argument per option, "--<name>:<value>". Parsing never
// stops the program: a missing or malformed required option becomes a text in
// `errorsBeforeSetup` (reported to the client once the channel is up); an optional one is logged.
#pragma once

#include "AppState.h"
#include "base/task/Error.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fetchrelay::cmd {

using DLCInfo = download::DLCInfo;

struct CmdOption
{
    std::int64_t gameId = 0;
    std::int64_t contentId = 0;
    std::int64_t subPort = 0;
    std::int64_t publishPort = 0;
    std::string path;
    std::string env;
    std::int64_t oversea = 0;
    std::string targetVersion;
    std::string originVersion;
    std::vector<DLCInfo> targetDLCs;
    std::vector<DLCInfo> originDLCs;
    std::string rateLimit;
    std::int64_t isSSD = 0;
    std::string deviceId;
    std::string sysVersion;
    std::string uid;
    std::string appVersion;
    std::string channel;
    std::string subChannel;
    std::string locale;
    std::string macAddress;
    std::int64_t isRepairMode = 0;
    std::string repairListPath;
    std::string pubAddr;
    std::string subAddr;
    std::string secKeyPath;
};

class CmdLine
{
public:
    // `args`: the whole argument list, program name first.
    CmdLine(std::vector<std::string> args, std::vector<std::string> &errorsBeforeSetup);

    CmdOption parseCmdOption();
    // The text after the first colon of the last argument that begins with "--<name>" (a prefix
    // test); empty when none matches.
    std::string getOptionValue(const std::string &name, bool required);
    // getOptionValue as a decimal integer with an optional sign; 0 when absent or malformed.
    std::int64_t getOptionIntValue(const std::string &name, bool required);

    const std::vector<std::string> &args() const { return m_args; }

private:
    std::vector<DLCInfo> decodeDlcs(const std::string &value, const char *which);
    std::string decodePath(const std::string &value, const std::string &failureFormat);

    std::vector<std::string> m_args;
    std::vector<std::string> &m_errors;
};

// A decimal integer with an optional sign, within 64 bits (Go's strconv.Atoi).
Result<std::int64_t> parseDecimal(const std::string &text);

// The downloader's own version: 4 or 5 segments separated by ".", each a non-empty run of
// decimal digits. The error reads "version=<version>".
Error checkVersionFormat(const std::string &version);

} // namespace fetchrelay::cmd
