#include "option_store.h"

#include "option_table.h"

int OptionStore::Number(const std::string &key) const
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_values.find(key);
        if (found != m_values.end())
            return found->second.number;
    }
    const OptionRow *row = FindOptionRow(key);
    return row ? row->defaultNumber : 0;
}

std::string OptionStore::Text(const std::string &key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_values.find(key);
    return found == m_values.end() ? std::string() : found->second.text;
}

void OptionStore::Set(const std::string &key, int number, const std::string &text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_values[key] = {number, text};
}

void OptionStore::Reset(const std::string &key)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_values.erase(key);
}
