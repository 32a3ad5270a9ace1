// The test script that both acceleration-library stand-ins read: a JSON text with rules that
// choose, per fetched address, what happens to it, and the CA file of the script's TLS trust.
//
//   {"rules": [{"url": "<substring>", "times": 2, "action": "fail", "code": 1, "error": "..."},
//              {"url": "_3.7z", "action": "slow", "netspeed": 10239},
//              {"action": "hang"}],
//    "job_end": "storage",
//    "ca_file": "/path/ca.pem"}
//
// Each fetch takes the first rule whose "url" (absent: any) is contained in its address and whose
// "times" (absent: unlimited) is not used up. What an action does is the stand-in's own (see its
// stub header); "fetch" is the default. "job_end" is read by the stand-ins that run whole jobs.
#pragma once

#include <mutex>
#include <string>
#include <vector>

struct StubRule
{
    std::string url;
    int times = -1;
    std::string action = "fetch";
    int code = 1;
    std::string error;
    long long netspeed = 0;
};

class StubScript
{
public:
    // Reads the text of the environment variable `variable` when it is set.
    explicit StubScript(const char *variable);

    // Replaces the script; an empty text means "fetch everything". -1, with the script kept, when
    // the text is not a JSON object.
    int set(const std::string &text);
    void clear();

    // The rule for one fetch of `url`, using up one of its times.
    StubRule take(const std::string &url);
    std::string caFile() const;
    std::string jobEnd() const;

private:
    mutable std::mutex m_mutex;
    std::vector<StubRule> m_rules;
    std::string m_caFile;
    std::string m_jobEnd;
};
