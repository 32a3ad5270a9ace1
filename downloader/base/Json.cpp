#include "Json.h"

#include <cctype>

namespace fetchrelay {

const nlohmann::json *jsonFind(const nlohmann::json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto exact = object.find(key);
    if (exact != object.end())
        return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string &name = it.key();
        if (name.size() == key.size()
            && std::equal(name.begin(), name.end(), key.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a))
                          == std::tolower(static_cast<unsigned char>(b));
               }))
            return &*it;
    }
    return nullptr;
}

} // namespace fetchrelay
