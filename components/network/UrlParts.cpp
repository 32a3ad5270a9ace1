#include "UrlParts.h"

#include <algorithm>
#include <cctype>

std::optional<UrlParts> splitUrl(const std::string &url)
{
    const std::size_t schemeEnd = url.find("://");
    if (url.size() <= 2 || schemeEnd == std::string::npos)
        return std::nullopt;

    UrlParts parts;
    parts.scheme = url.substr(0, schemeEnd);
    const std::size_t authorityStart = schemeEnd + 3;
    const std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    const std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    parts.path = authorityEnd == std::string::npos ? "/" : url.substr(authorityEnd);
    if (authority.empty())
        return std::nullopt;

    const std::size_t colon = authority.rfind(':');
    const std::string digits = colon == std::string::npos ? "" : authority.substr(colon + 1);
    const bool hasPort = !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (hasPort) {
        parts.host = authority.substr(0, colon);
        parts.port = digits;
    } else {
        parts.host = authority;
        parts.port = parts.scheme == "https" ? "443" : "80";
    }
    if (parts.host.empty())
        return std::nullopt;
    return parts;
}
