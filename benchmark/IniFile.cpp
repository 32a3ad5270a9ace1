#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace benchmark {

namespace {

constexpr char kSeparator = '=';
const char *const kCannotOpen = "Cannot Open File.";
const char *const kCannotWrite = "Cannot Write File.";

std::string trimmed(const std::string &text)
{
    const char *const blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

bool IniFile::fail(const char *message, const std::string &text, int line)
{
    m_error = {message, text, line};
    return false;
}

bool IniFile::load(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(kCannotOpen, path, 0);
    Section *current = &m_sections[std::string()];
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            current = &m_sections[trimmed(line.substr(1, line.size() - 2))];
            continue;
        }
        const auto separator = line.find(kSeparator);
        if (separator == std::string::npos) {
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back(); // the line as a text-mode read gives it
            return fail("Parse Error.", raw, number);
        }
        (*current)[trimmed(line.substr(0, separator))] = trimmed(line.substr(separator + 1));
    }
    return true;
}

bool IniFile::save(const std::string &path)
{
    std::string text;
    for (const auto &[name, keys] : m_sections) {
        if (name.empty() || keys.empty())
            continue;
        text += '[' + name + "]\r\n";
        for (const auto &[key, value] : keys)
            text += key + " = " + value + "\r\n";
        text += "\r\n";
    }
    // A new file that replaces the old one whole: a reader never sees a part of it, and a
    // failed write leaves the old file as it was.
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly))
        return fail(kCannotOpen, path, 0);
    if (file.write(text.data(), static_cast<qint64>(text.size()))
            != static_cast<qint64>(text.size())
        || !file.commit())
        return fail(kCannotWrite, path, 0);
    return true;
}

std::optional<std::string> IniFile::find(const std::string &section, const std::string &key) const
{
    const auto keys = m_sections.find(section);
    if (keys == m_sections.end())
        return std::nullopt;
    const auto value = keys->second.find(key);
    if (value == keys->second.end())
        return std::nullopt;
    return value->second;
}

bool IniFile::setText(const std::string &section, const std::string &key, const std::string &value)
{
    const std::string stored = trimmed(value);
    if (stored.empty() || stored.find_first_of(std::string("\n\0", 2)) != std::string::npos)
        return false;
    m_sections[section][key] = stored;
    return true;
}

bool IniFile::setInteger(const std::string &section, const std::string &key, int value)
{
    return setText(section, key, std::to_string(value));
}

bool IniFile::getInteger(const std::string &text, int &target)
{
    return std::sscanf(text.c_str(), "%d", &target) == 1;
}

} // namespace benchmark
