#include "user_center_model.h"

#include "text_convert.h"

void UserCenterEntryUpdates::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    key = safeParseString(root, "key");
    enabled = safeParseBool(root, "enabled", false);
    version = safeParseInt(root, "version", 0);
}

Json::Value UserCenterEntryUpdates::toJsonValue() const
{
    Json::Value value(Json::objectValue);
    value["enabled"] = enabled;
    value["version"] = version;
    value["key"] = key;
    return value;
}

void UserCenterEntry::parseFromJson(const std::string &text)
{
    Json::Value root;
    if (!ParseJson(text, root))
        return;
    key = safeParseString(root, "key");
    name = safeParseString(root, "name");
    status = safeParseInt(root, "status", 0);
    reason = safeParseString(root, "reason");
    analysis_key = safeParseString(root, "analysis_key");
    icon_enabled = safeParseString(root, "icon_enabled");
    icon_disabled = safeParseString(root, "icon_disabled");
    safeParseObject(root, "updates", updates);
    updates.key = key;
}

void Outgoing::parseFromJson(const std::string &text)
{
    url = safeParseString(ParseRecordText(text), "url");
}

void UserCenterConfigResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        safeParseArrayObject(root, "user_center", user_center);
    });
}

void OutgoingResponse::parseFromJson(const std::string &text)
{
    readReply(text, [this](const Json::Value &root) {
        ReadNested(MemberOrNull(root, "outgoing"), outgoing);
    });
}
