// The user centre's entries and outgoing links. UserCenterEntryUpdates is also the element of a
// user's stored list of clicked entries.
#pragma once

#include "base_model.h"

// An entry's "new" mark. A text that is not JSON leaves it unchanged.
class UserCenterEntryUpdates : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;
    // {"enabled", "key", "version"}
    Json::Value toJsonValue() const override;

    bool enabled = false;
    std::int32_t version = 0;
    std::string key;
};

// One entry. A text that is not JSON leaves it unchanged; the mark's key is the entry's key.
class UserCenterEntry : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string key;
    std::string name;
    std::int32_t status = 0;
    std::string reason;
    std::string analysis_key;
    std::string icon_enabled;
    std::string icon_disabled;
    UserCenterEntryUpdates updates;
};

// Raises ModelParseError on a text that is not JSON.
class Outgoing : public BaseModel
{
public:
    void parseFromJson(const std::string &text) override;

    std::string url;
};

class UserCenterConfigResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    std::vector<UserCenterEntry> user_center;
};

class OutgoingResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;

    Outgoing outgoing;
};
