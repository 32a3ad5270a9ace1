/*
 * Cuts the text from left to right with one moving position; each part ends at the first delimiter
 * that may follow it, and parsing stops where the text does. The constructor does all the work, so
 * the fields are ready at once, while parseQuery is independent of them.
 */
#include "UrlParser.h"

UrlParser::UrlParser(std::string text)
    : url(std::move(text))
{
    parse();
}

void UrlParser::parse()
{
    const std::string &text = url;
    size_t pos = text.find_first_not_of(' ');
    if (pos == std::string::npos)
        return;
    // A bare argument text such as "--ptr" has no link parts.
    if (text[pos] == '-') {
        gameParams = text.substr(pos);
        return;
    }
    if (text[pos] != '/') {
        const size_t colon = text.find(':', pos);
        if (colon == std::string::npos)
            return;
        scheme = text.substr(pos, colon - pos);
        // At least two characters must follow the colon, so that the new position is inside the
        // text. It lands on the second slash, just before the host.
        if (text.size() - colon < 3 || text[colon + 1] != '/')
            return;
        pos = colon + 2;
    }
    if (text[pos] != '/')
        return;

    const size_t hostEnd = text.find_first_of("/:?", pos + 1);
    // Without a delimiter the count is huge, and substr cuts it at the end of the text.
    host = text.substr(pos + 1, hostEnd - pos - 1);
    if (hostEnd == std::string::npos)
        return;
    size_t next = hostEnd;
    if (text[next] == ':') {
        const size_t portEnd = text.find_first_of("/?", next + 1);
        port = text.substr(next + 1, portEnd - next - 1);
        if (portEnd == std::string::npos)
            return;
        next = portEnd;
    }
    if (text[next] == '/') {
        const size_t pathEnd = text.find('?', next);
        path = text.substr(next, pathEnd - next);
        if (pathEnd == std::string::npos)
            return;
        next = pathEnd;
    }
    const size_t hash = text.find('#', next + 1);
    query = text.substr(next + 1, hash - next - 1);
    if (hash == std::string::npos)
        return;
    fragment = text.substr(hash + 1);
    gameParams = fragment;
}

int UrlParser::parseQuery(std::map<std::string, std::string> &params, const std::string &text,
                          bool requireKeyAndValue)
{
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return -1;
    int stored = 0;
    size_t begin = start;
    for (;;) {
        const size_t end = text.find('&', begin);
        const std::string pair = text.substr(begin, end - begin);
        const size_t last = pair.rfind('=');
        std::string key;
        std::string value = pair;
        if (last != std::string::npos) {
            // For "=x" the search must not run: last - 1 would wrap around and find the same "="
            // again.
            const size_t previous = last == 0 ? std::string::npos : pair.rfind('=', last - 1);
            const size_t keyStart = previous == std::string::npos ? 0 : previous + 1;
            key = pair.substr(keyStart, last - keyStart);
            value = pair.substr(last + 1);
        }
        const bool keep
            = requireKeyAndValue ? !key.empty() && !value.empty() : !key.empty() || !value.empty();
        if (keep) {
            params[key] = value;
            // Counts pairs, not keys: "a=1&a=2" returns 2 but leaves one entry.
            ++stored;
        }
        if (end == std::string::npos)
            return stored;
        begin = end + 1;
    }
}
