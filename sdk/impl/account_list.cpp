#include "account_list.h"

#include <json/value.h>
#include <json/writer.h>

namespace {

constexpr int kQrCodeLoginMethod = 17;

} // namespace

std::string AccountListText(const std::vector<User> &users)
{
    Json::Value list(Json::arrayValue);
    for (const User &user : users) {
        if (user.user_login_method == kQrCodeLoginMethod && user.token.empty())
            continue;
        Json::Value entry(Json::objectValue);
        entry["uid"] = user.id;
        list.append(entry);
    }
    Json::Value root(Json::objectValue);
    root["accountList"] = list;
    // The stream writers put an array member's "[" on a line of its own; the game reads the
    // styled writer's layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
    return writer.write(root);
#pragma GCC diagnostic pop
}
