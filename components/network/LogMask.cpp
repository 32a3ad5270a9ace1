#include "LogMask.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

// Both maskers are single forward scans: their cost and stack use do not depend on what the text
// holds, so that an address or a reply from a server cannot make logging slow or crash it.

namespace {

constexpr std::array<const char *, 6> kSecretParameters{
    "token", "ws_token", "sid", "ticket", "code", "create_guest_confirm_code"};

constexpr std::array<const char *, 7> kSecretMembers{"token",
                                                     "ws_token",
                                                     "sid",
                                                     "ticket",
                                                     "project_secret",
                                                     "telvane_auth_token",
                                                     "varsk_encrypt_data"};

// The length of the secret parameter name that starts at `at` and is followed by "=", or 0.
std::size_t secretParameterAt(const std::string &url, std::size_t at)
{
    for (const char *name : kSecretParameters) {
        const std::size_t length = std::strlen(name);
        if (url.compare(at, length, name) == 0 && at + length < url.size()
            && url[at + length] == '=')
            return length;
    }
    return 0;
}

bool isSecretMember(const std::string &name, const std::string &parent)
{
    return std::find(kSecretMembers.begin(), kSecretMembers.end(), name) != kSecretMembers.end()
           || (name == "code" && parent == "login_info");
}

// End of the string token that starts with the quote at `start` (the index after its last quote,
// or the end of an unterminated text).
std::size_t stringEnd(const std::string &text, std::size_t start)
{
    std::size_t i = start + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i + 1, text.size());
}

// End of the object or array that opens at `start`, strings skipped (the end of the text when it
// is not closed).
std::size_t containerEnd(const std::string &text, std::size_t start)
{
    std::size_t depth = 0;
    std::size_t i = start;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            i = stringEnd(text, i);
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

// End of a number or literal value that starts at `start`.
std::size_t scalarEnd(const std::string &text, std::size_t start)
{
    std::size_t i = start;
    while (i < text.size() && std::strchr(",}] \t\r\n", text[i]) == nullptr)
        ++i;
    return i;
}

// The name a key's quoted text stands for, escapes resolved. Only ASCII names are ever compared,
// so a "\u" escape of a character beyond ASCII becomes a byte that no name holds.
std::string decodedKey(const std::string &quoted)
{
    std::string name;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
            name.push_back(quoted[i]);
            continue;
        }
        const char escaped = quoted[++i];
        if (escaped == 'u' && i + 4 < quoted.size()) {
            const std::string digits = quoted.substr(i + 1, 4);
            if (std::all_of(digits.begin(), digits.end(),
                            [](unsigned char d) { return std::isxdigit(d) != 0; })) {
                const unsigned long unit = std::stoul(digits, nullptr, 16);
                name.push_back(unit < 0x80 ? static_cast<char>(unit) : '\x80');
                i += 4;
                continue;
            }
        }
        switch (escaped) {
        case 'b':
            name.push_back('\b');
            break;
        case 'f':
            name.push_back('\f');
            break;
        case 'n':
            name.push_back('\n');
            break;
        case 'r':
            name.push_back('\r');
            break;
        case 't':
            name.push_back('\t');
            break;
        default:
            name.push_back(escaped);
            break;
        }
    }
    return name;
}

// One open object or array: in an object, the key of the member being read.
struct Container
{
    bool object;
    std::string key;       // the current member's name, escapes resolved
    std::string parentKey; // the member name under which this container stands
    bool expectingKey = true;
};

} // namespace

std::string maskUrl(const std::string &url)
{
    std::string out;
    out.reserve(url.size());
    std::size_t i = 0;
    while (i < url.size()) {
        const char c = url[i++];
        out.push_back(c);
        if (c != '?' && c != '&')
            continue;
        const std::size_t nameLength = secretParameterAt(url, i);
        if (nameLength == 0)
            continue;
        out.append(url, i, nameLength + 1).append(kLogMask);
        i = std::min(url.find_first_of("&#", i + nameLength + 1), url.size());
    }
    return out;
}

std::string maskReply(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    std::vector<Container> open;
    std::size_t i = 0;
    const auto appendMask = [&out] {
        out.append("\"").append(kLogMask).append("\"");
    };
    while (i < text.size()) {
        const char c = text[i];
        Container *top = open.empty() ? nullptr : &open.back();
        const bool valueOfSecret
            = top && top->object && !top->expectingKey && isSecretMember(top->key, top->parentKey);
        if (c == '"') {
            const std::size_t end = stringEnd(text, i);
            if (top && top->object && top->expectingKey) {
                top->key = decodedKey(text.substr(i + 1, end - i - 2));
                out.append(text, i, end - i);
            } else if (valueOfSecret) {
                appendMask();
            } else {
                out.append(text, i, end - i);
            }
            i = end;
            continue;
        }
        if (valueOfSecret && (c == '{' || c == '[')) {
            appendMask();
            i = containerEnd(text, i);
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
            appendMask();
            i = scalarEnd(text, i);
            continue;
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

std::string maskSecret(const std::string &text, const std::string &secret)
{
    if (secret.empty())
        return text;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(secret, from)) != std::string::npos;
         from = at + secret.size()) {
        out.append(text, from, at - from);
        out += kLogMask;
    }
    out.append(text, from, std::string::npos);
    return out;
}
