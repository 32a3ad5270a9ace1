// One JSON object on one line, written member by member.
#pragma once

#include <string>

class JsonLine
{
public:
    JsonLine &text(const char *name, const char *value); // null becomes JSON null
    JsonLine &number(const char *name, long long value);
    JsonLine &flag(const char *name, bool value);
    // A member whose value is already JSON (an object of its own).
    JsonLine &raw(const char *name, const std::string &json);
    std::string str() const { return "{" + m_members + "}"; }

    static std::string quoted(const char *value);

private:
    void name(const char *name);

    std::string m_members;
};
