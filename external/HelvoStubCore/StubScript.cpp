#include "StubScript.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

StubScript::StubScript(const char *variable)
{
    if (const char *text = std::getenv(variable))
        set(text);
}

int StubScript::set(const std::string &text)
{
    using json = nlohmann::json;
    std::vector<StubRule> rules;
    std::string caFile;
    std::string jobEnd;
    if (!text.empty()) {
        const json script = json::parse(text, nullptr, false);
        if (script.is_discarded() || !script.is_object())
            return -1;
        for (const json &r : script.value("rules", json::array())) {
            StubRule rule;
            rule.url = r.value("url", "");
            rule.times = r.value("times", -1);
            rule.action = r.value("action", "fetch");
            rule.code = r.value("code", 1);
            rule.error = r.value("error", "");
            rule.netspeed = r.value("netspeed", 0LL);
            rules.push_back(std::move(rule));
        }
        caFile = script.value("ca_file", "");
        jobEnd = script.value("job_end", "");
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules = std::move(rules);
    m_caFile = std::move(caFile);
    m_jobEnd = std::move(jobEnd);
    return 0;
}

void StubScript::clear()
{
    set({});
}

StubRule StubScript::take(const std::string &url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (StubRule &rule : m_rules) {
        if ((rule.url.empty() || url.find(rule.url) != std::string::npos) && rule.times != 0) {
            if (rule.times > 0)
                --rule.times;
            return rule;
        }
    }
    return StubRule{};
}

std::string StubScript::caFile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_caFile;
}

std::string StubScript::jobEnd() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobEnd;
}
