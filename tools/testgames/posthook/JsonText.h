// JSON string literals for the stand-in's record lines.
#pragma once

#include <cstdio>
#include <string>

// `text` as a JSON string literal: quotes, backslashes and control characters escaped.
inline std::string jsonText(const std::string &text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}
