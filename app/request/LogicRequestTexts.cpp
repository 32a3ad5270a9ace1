#include "LogicRequestTexts.h"

namespace logicrequest {

std::string decimal(int value)
{
    return std::to_string(value);
}

std::vector<std::string> decimals(const std::vector<int> &values)
{
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (int value : values)
        texts.push_back(decimal(value));
    return texts;
}

std::string bracketed(const std::vector<std::string> &items)
{
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ',';
        text += items[i];
    }
    return text + "]";
}

std::string compact(const nlohmann::json &value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string pageText(const std::string &cursor, int pageSize)
{
    return compact({{"cursor", cursor}, {"p_size", pageSize}});
}

void putIfNotEmpty(ParamMap &params, const std::string &key, const std::string &text)
{
    if (!text.empty())
        params[key] = text;
}

std::string pathSegment(const std::string &text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string segment;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                                || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_'
                                || c == '~';
        if (unreserved) {
            segment += static_cast<char>(c);
        } else {
            segment += '%';
            segment += hex[c >> 4];
            segment += hex[c & 0x0F];
        }
    }
    return segment;
}

} // namespace logicrequest
