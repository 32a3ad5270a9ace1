// The launch-argument signature policy of the download command: off, observe (log and go on) or
// enforce (code 209), as the distribution service's download configuration says. A check that
// passed, was off, or failed in observe mode is not repeated; in enforce mode every run repeats
// it until one passes.
#pragma once

#include "base/task/Error.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::download {

class ParamVerifier
{
public:
    using LogEventFunction
        = std::function<void(const std::string &eventName, const nlohmann::json &data, bool delay)>;

    // `secKeyPath`: the decoded key-file path of the command line (may be empty); `args`: the
    // command line after the program name; `masterKeyHex`: the key files' master key.
    ParamVerifier(std::string secKeyPath, std::vector<std::string> args, std::string masterKeyHex,
                  LogEventFunction logEvent);

    // Applies the policy of `downloadConfig` ("param_verify", "param_verify_reject"); raises
    // code 209 in enforce mode when the check fails.
    void checkParamVerify(const std::map<std::string, std::string> &downloadConfig);

    // The stage that failed ("decrypt" or "verify"; empty on success) and the error.
    std::pair<std::string, Error> doParamVerify();

private:
    const std::string m_secKeyPath;
    const std::vector<std::string> m_args;
    const std::string m_masterKeyHex;
    const LogEventFunction m_logEvent;
    std::mutex m_paramVerifyMu;
    bool m_paramVerifyDone = false;
};

} // namespace fetchrelay::download
