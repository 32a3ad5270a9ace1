/*
 * Extracts the integer content ids from a stored JSON array, in their stored order.
 */
#include "InstalledDlcs.h"

#include <nlohmann/json.hpp>

namespace fsm {

std::vector<int> installedDlcIds(const std::string &text)
{
    std::vector<int> ids;
    if (text.empty())
        return ids;
    // With exceptions off, malformed text yields a discarded value, which fails the array test.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array())
        return ids;
    for (const nlohmann::json &entry : list) {
        // One bad entry voids the whole list, including ids already collected.
        if (!entry.is_object() || !entry.contains("app_content_id")
            || !entry["app_content_id"].is_number_integer())
            return {};
        ids.push_back(entry["app_content_id"].get<int>());
    }
    return ids;
}

} // namespace fsm
