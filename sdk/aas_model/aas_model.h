// The anti-addiction service's reply records, the event record of the report queue, and the
// tolerant readers through which they read JSON.
//
// The records stand apart from the account service's records: their envelope is their own. A
// reader never fails: a root that is not an object, a missing member or a member of another
// type logs "[%s]lost [%s]" (the reader's name and the key, level 17) and gives the default.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tolv {
namespace AAS {

// The maps of one request, each in ascending byte order of its keys.
using AASHeaders = std::map<std::string, std::string>;
using AASTextParams = std::map<std::string, std::string>;
using AASIntParams = std::map<std::string, std::int32_t>;

std::int32_t safeParseInt(const Json::Value &root, const std::string &key);
std::string safeParseString(const Json::Value &root, const std::string &key);
bool safeParseBool(const Json::Value &root, const std::string &key);
// The member when it is an object, else a null value.
Json::Value safeParseObject(const Json::Value &root, const std::string &key);

// The pieces of `text` between the separators, in order, empty pieces dropped.
std::vector<std::string> SplitBySeparator(const std::string &text, const std::string &separator);

// The separator after each stored event.
extern const char kEventSeparator[]; // "\n(AASSEP)\n"

class AASBaseResponse
{
public:
    virtual ~AASBaseResponse() = default;

    // Fills the record from one reply text: result 0 with the members read (missing ones at
    // their defaults), or -2 and "数据解析失败" with every other member untouched when the text
    // is not JSON.
    void parseFromJson(const std::string &text);
    // The network failure: result -1, "网络错误", service members untouched.
    void setNetworkError();
    // Sends one request and fills the record (the routine of the anti-addiction requests;
    // integer parameters travel only in a POST body). With `retry` clear, a failed exchange is
    // sent once more when HTTP DNS knows the service host.
    void request(const AASHeaders &headers, const std::string &url, const AASTextParams &texts,
                 const AASIntParams &ints, bool get, int timeoutMs, bool retry);

    std::int32_t code = 0;
    std::int32_t subcode = 0;
    std::string status;
    std::int32_t result = 0;
    std::string resultMsg;

protected:
    // Reads the record's own members from the parsed root.
    virtual void readMembers(const Json::Value &root) = 0;
};

class AASCheckEnterResponse : public AASBaseResponse
{
public:
    std::string msg;
    std::string rm;

protected:
    void readMembers(const Json::Value &root) override;
};

class AASEnterTimingResponse : public AASBaseResponse
{
public:
    std::string role_enter_sn;
    std::string msg;
    std::string msg_tip;
    std::int32_t online_time_limit = 0;
    std::int32_t online_time_sum = 0;
    std::int32_t online_time_left = 0;
    std::int32_t time_left_flag = 0;
    std::int32_t date_type = 0;
    std::int32_t next_timing_time = 0;
    std::int32_t server_now = 0;
    std::string curfew_start_time;
    std::string curfew_end_time;
    std::string rm;

protected:
    void readMembers(const Json::Value &root) override;
};

class AASQuitResponse : public AASBaseResponse
{
public:
    std::int32_t server_now = 0;

protected:
    void readMembers(const Json::Value &root) override;
};

class AASQueryResponse : public AASBaseResponse
{
public:
    std::int32_t aas_guide = 0;
    std::int32_t age_range = 0;

protected:
    void readMembers(const Json::Value &root) override;
};

class AASRealnameResponse : public AASBaseResponse
{
public:
    bool force_realname = false;
    std::string msg;

protected:
    void readMembers(const Json::Value &root) override;
};

class AASRuleResponse : public AASBaseResponse
{
public:
    // "data"."1" of the reply.
    std::string rule;

protected:
    void readMembers(const Json::Value &root) override;
};

// One role-enter (1), timing (2), role-quit (3) or accumulating-timing (4) report.
class AASEvent
{
public:
    // Fills the event from its stored text; a text that is not JSON is logged and leaves the
    // event untouched.
    void parseFromJson(const std::string &text);
    // All thirteen members.
    Json::Value toJsonValue() const;

    bool operator==(const AASEvent &other) const;

    std::int32_t event_type = 0;
    std::string client_login_sn;
    std::string udid;
    std::int32_t aid = 0;
    std::string sdk_uid;
    std::string login_channel;
    std::int32_t host_id = 0;
    std::string role_id;
    std::string role_enter_sn;
    std::int32_t online_time = 0;
    std::int32_t timing_reason = 0;
    std::int32_t quit_reason = 0;
    std::string platform;
};

} // namespace AAS
} // namespace Tolv
