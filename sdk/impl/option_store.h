// The option values that the game set and the flows read, on any thread. One mutex guards them;
// readers get copies, so a value the game writes during a request never changes under a reader.
#pragma once

#include <map>
#include <mutex>
#include <string>

class OptionStore
{
public:
    // The number of `key`: the stored one, else the option's default (0 for a key that is no
    // option).
    int Number(const std::string &key) const;
    // The text of `key`: the stored one, else empty.
    std::string Text(const std::string &key) const;
    void Set(const std::string &key, int number, const std::string &text);
    // Back to the default.
    void Reset(const std::string &key);

private:
    struct Value
    {
        int number = 0;
        std::string text;
    };

    mutable std::mutex m_lock;
    std::map<std::string, Value> m_values; // guarded by m_lock
};
