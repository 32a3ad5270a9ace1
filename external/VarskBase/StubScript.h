// The stand-in's test scripting (VarskStub.h) and its call record, process-wide.
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace varskstub {

struct Credentials
{
    std::string account;
    std::string password;
    bool rememberAccount = true;
    bool rememberPassword = true;
};

// Every member is thread-safe.
class StubScript
{
public:
    static StubScript &instance();

    // False when the text is not a JSON object.
    bool add(const std::string &json);
    // The script of the file named by VARSK_STUB_SCRIPT, once per process.
    void loadEnvironmentOnce();
    void reset();

    bool takeInitFailure();
    bool nullInstance();
    std::optional<int> takeResult(const std::string &operation);
    std::string sauth();
    std::optional<std::string> takeExtendAnswer();
    std::optional<Credentials> takeCredentials();

    void recordProp(const std::string &key, const std::string &value);
    void recordProp(const std::string &key, int value);
    void recordOption(const std::string &key, const std::string &value);
    void recordOption(const std::string &key, int value);
    void recordCall(const std::string &name);
    void recordUninit();
    // The record as compact JSON; the text lives until the next call.
    const char *record();

private:
    StubScript();
    struct State;
    std::mutex m_mutex;
    State *m_state;
};

} // namespace varskstub
