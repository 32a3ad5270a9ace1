#include "LogMask.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>
#include <vector>

namespace {

constexpr std::array<const char *, 7> kSecretMembers{
    "token", "ws_token", "sid", "ticket", "project_secret", "telvane_auth_token",
    "varsk_encrypt_data"};

bool isSecretMember(const std::string &name, const std::string &parent)
{
    return std::find(kSecretMembers.begin(), kSecretMembers.end(), name) != kSecretMembers.end()
           || (name == "code" && parent == "login_info");
}

// End of the string token that starts with the quote at `start` (the index after its last quote).
std::size_t stringEnd(const std::string &text, std::size_t start)
{
    std::size_t i = start + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

// End of a number or literal value that starts at `start`.
std::size_t scalarEnd(const std::string &text, std::size_t start)
{
    std::size_t i = start;
    while (i < text.size() && std::string(",}] \t\r\n").find(text[i]) == std::string::npos)
        ++i;
    return i;
}

// One open object or array: in an object, the key of the member being read.
struct Container
{
    bool object;
    std::string key;       // the current member's name
    std::string parentKey; // the member name under which this container stands
    bool expectingKey = true;
};

} // namespace

std::string maskUrl(const std::string &url)
{
    static const std::regex parameter(
        "([?&](?:token|ws_token|sid|ticket|code|create_guest_confirm_code)=)[^&#]*");
    return std::regex_replace(url, parameter, std::string("$1") + kLogMask);
}

std::string maskReply(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    std::vector<Container> open;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        Container *top = open.empty() ? nullptr : &open.back();
        const bool valueOfSecret
            = top && top->object && !top->expectingKey && isSecretMember(top->key, top->parentKey);
        if (c == '"') {
            const std::size_t end = stringEnd(text, i);
            if (top && top->object && top->expectingKey) {
                top->key = text.substr(i + 1, end - i - 2);
                out.append(text, i, end - i);
            } else if (valueOfSecret) {
                out.append("\"").append(kLogMask).append("\"");
            } else {
                out.append(text, i, end - i);
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            open.push_back({c == '{', {}, top && top->object ? top->key : std::string()});
        } else if ((c == '}' || c == ']') && !open.empty()) {
            open.pop_back();
        } else if (c == ':' && top && top->object) {
            top->expectingKey = false;
        } else if (c == ',' && top && top->object) {
            top->expectingKey = true;
        } else if (valueOfSecret && (c == '-' || std::isalnum(static_cast<unsigned char>(c)))) {
            out.append("\"").append(kLogMask).append("\"");
            i = scalarEnd(text, i);
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}
