/*
 * Turns texts handed over by the game into values the core can use. Failure is told through the
 * result: an empty optional, a non-empty reason or false. Output arguments are written only after
 * the last check has passed, so a refused call leaves the caller's earlier value as it was.
 */
#include "setter_rules.h"

#include "text_convert.h"

std::optional<int> ClientTypeOfPlatform(const std::string &platform)
{
    if (platform == "ios")
        return 2;
    if (platform == "ad")
        return 1;
    if (platform == "pc")
        return 5;
    return std::nullopt;
}

std::string RoleInfoRefusal(const std::string &uid, const std::string &text, Json::Value &role)
{
    if (uid.empty() || text.empty())
        return "set role failed, empty uid or user info!";
    Json::Value parsed;
    if (!ParseJson(text, parsed) || !parsed.isObject())
        return "set role failed, invalid role info!";
    // Keys are tested in this order, so a role lacking both "nickname" and "grade" is refused for
    // "nickname". An empty string still passes, since only the type is checked.
    for (const char *key : {"role_id", "nickname", "grade", "host_id", "host_name"}) {
        const Json::Value *member = FindMember(parsed, key);
        if (!member || !member->isString())
            return std::string("incomplete role info, ") + key + " is necessary!";
    }
    role = std::move(parsed);
    return {};
}

bool ReadGameDevice(const std::string &text, Device &device)
{
    Json::Value root;
    if (!ParseJson(text, root) || !root.isObject())
        return false;
    const Json::Value *member = ObjectMember(root, "device");
    if (!member)
        return false;
    Device read;
    read.parseFromJson(JsonToString(*member));
    if (read.id.empty())
        return false;
    device = std::move(read);
    return true;
}
