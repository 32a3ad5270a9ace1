#include "StubScript.h"

#include "VarskBase/VarskStub.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace varskstub {

using json = nlohmann::json;

struct StubScript::State
{
    int initFailures = 0;
    bool nullInstance = false;
    std::map<std::string, std::deque<int>> results;
    std::string sauth;
    std::deque<std::string> extendAnswers;
    std::optional<Credentials> credentials;
    json props = json::array();
    json options = json::object();
    json calls = json::array();
    int uninitCount = 0;
    std::string recordText;
    bool environmentRead = false;
};

StubScript::StubScript() : m_state(new State) {}

StubScript &StubScript::instance()
{
    static StubScript *script = new StubScript; // outlives every caller, also at exit
    return *script;
}

bool StubScript::add(const std::string &text)
{
    const json script = json::parse(text, nullptr, false);
    if (!script.is_object())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    State &s = *m_state;
    if (auto it = script.find("failInit"); it != script.end() && it->is_number_integer())
        s.initFailures += it->get<int>();
    if (auto it = script.find("nullInstance"); it != script.end() && it->is_boolean())
        s.nullInstance = it->get<bool>();
    if (auto it = script.find("results"); it != script.end() && it->is_object()) {
        for (const auto &[operation, codes] : it->items()) {
            for (const json &code : codes) {
                if (code.is_number_integer())
                    s.results[operation].push_back(code.get<int>());
            }
        }
    }
    if (auto it = script.find("sauth"); it != script.end() && it->is_string())
        s.sauth = it->get<std::string>();
    if (auto it = script.find("extendAnswers"); it != script.end() && it->is_array()) {
        for (const json &answer : *it) {
            if (answer.is_string())
                s.extendAnswers.push_back(answer.get<std::string>());
        }
    }
    if (auto it = script.find("credentials"); it != script.end() && it->is_object()) {
        Credentials c;
        c.account = it->value("account", "");
        c.password = it->value("password", "");
        c.rememberAccount = it->value("rememberAccount", true);
        c.rememberPassword = it->value("rememberPassword", true);
        s.credentials = c;
    }
    return true;
}

void StubScript::loadEnvironmentOnce()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_state->environmentRead)
            return;
        m_state->environmentRead = true;
    }
    const char *path = std::getenv("VARSK_STUB_SCRIPT");
    if (!path || !*path)
        return;
    std::ifstream file(path);
    add(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
}

void StubScript::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool environmentRead = m_state->environmentRead;
    *m_state = State();
    m_state->environmentRead = environmentRead;
}

bool StubScript::takeInitFailure()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state->initFailures <= 0)
        return false;
    --m_state->initFailures;
    return true;
}

bool StubScript::nullInstance()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state->nullInstance;
}

std::optional<int> StubScript::takeResult(const std::string &operation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_state->results.find(operation);
    if (it == m_state->results.end() || it->second.empty())
        return std::nullopt;
    const int code = it->second.front();
    it->second.pop_front();
    return code;
}

std::string StubScript::sauth()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state->sauth;
}

std::optional<std::string> StubScript::takeExtendAnswer()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state->extendAnswers.empty())
        return std::nullopt;
    std::string answer = std::move(m_state->extendAnswers.front());
    m_state->extendAnswers.pop_front();
    return answer;
}

std::optional<Credentials> StubScript::takeCredentials()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_state->credentials, std::nullopt);
}

void StubScript::recordProp(const std::string &key, const std::string &value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state->props.push_back(json::array({key, value}));
}

void StubScript::recordProp(const std::string &key, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state->props.push_back(json::array({key, value}));
}

void StubScript::recordOption(const std::string &key, const std::string &value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state->options[key] = value;
}

void StubScript::recordOption(const std::string &key, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state->options[key] = value;
}

void StubScript::recordCall(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state->calls.push_back(name);
}

void StubScript::recordUninit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_state->uninitCount;
}

const char *StubScript::record()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    State &s = *m_state;
    s.recordText = json{{"props", s.props}, {"options", s.options}, {"calls", s.calls},
                        {"uninitCount", s.uninitCount}}
                       .dump();
    return s.recordText.c_str();
}

} // namespace varskstub

extern "C" {

int varskStubScript(const char *json)
{
    return json && varskstub::StubScript::instance().add(json) ? 0 : -1;
}

const char *varskStubRecord(void)
{
    return varskstub::StubScript::instance().record();
}

void varskStubReset(void)
{
    varskstub::StubScript::instance().reset();
}

} // extern "C"
