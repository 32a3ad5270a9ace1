// Splitting a URL into scheme, host, port and the rest, as the HTTP-DNS retry needs it.
#pragma once

#include <optional>
#include <string>

struct UrlParts
{
    std::string scheme; // the text before the first "://", as written
    std::string host;
    std::string port; // the URL's port, else "443" for the scheme "https", else "80"
    std::string path; // from the first "/", "?" or "#" behind the authority; "/" when none
};

// Nothing when the URL is at most two characters long, has no "://", or has an empty authority
// or host. The port is taken from the authority only when the text after its last ":" is all
// digits; otherwise the whole authority is the host ("h:" stays "h:"). The scheme test for the
// default port is case-sensitive.
std::optional<UrlParts> splitUrl(const std::string &url);
