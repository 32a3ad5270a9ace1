#include "json_line.h"

#include <cstdio>

std::string JsonLine::quoted(const char *value)
{
    if (!value)
        return "null";
    std::string out = "\"";
    for (const char *c = value; *c; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += static_cast<char>(byte);
            }
        }
    }
    return out + "\"";
}

void JsonLine::name(const char *name)
{
    if (!m_members.empty())
        m_members += ',';
    m_members += quoted(name) + ':';
}

JsonLine &JsonLine::text(const char *name, const char *value)
{
    this->name(name);
    m_members += quoted(value);
    return *this;
}

JsonLine &JsonLine::number(const char *name, long long value)
{
    this->name(name);
    m_members += std::to_string(value);
    return *this;
}

JsonLine &JsonLine::flag(const char *name, bool value)
{
    this->name(name);
    m_members += value ? "true" : "false";
    return *this;
}

JsonLine &JsonLine::raw(const char *name, const std::string &json)
{
    this->name(name);
    m_members += json;
    return *this;
}
