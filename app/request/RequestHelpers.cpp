#include "RequestHelpers.h"

#include "RequestCipher.h"

#include <cctype>

std::string urlEncode(const std::string &value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(value.size() * 3);
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~' || c == '=') {
            encoded.push_back(c);
        } else if (c == ' ') {
            encoded.push_back('+');
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 0x0f]);
        }
    }
    return encoded;
}

std::string joinParams(const ParamMap &params, const std::string &separator)
{
    std::string joined;
    for (const auto &[key, value] : params) {
        if (!joined.empty())
            joined += separator;
        joined += key + '=' + urlEncode(value);
    }
    return joined;
}

std::vector<std::string> toHeaderList(const nlohmann::json &headers)
{
    std::vector<std::string> lines;
    for (const auto &[name, value] : headers.items())
        lines.push_back(name + ':' + value.get<std::string>());
    return lines;
}

void setBodyContentType(bool cipher, nlohmann::json &headers, std::string &body)
{
    if (cipher) {
        body = RequestCipher::encrypt_encode(std::move(body));
        headers["Content-Type"] = "application/octet-stream";
    } else {
        headers["Content-Type"] = "application/json";
    }
}

void setFormContentType(nlohmann::json &headers)
{
    headers["Content-Type"] = "application/x-www-form-urlencoded";
}
