// The base of every service record and of every reply record, the reply envelope, and the JSON
// readers through which all records read their members.
//
// Readers never fail a record on a missing or ill-typed member: they log "[%s]lost [%s]" (the
// reader's name and the key, level 17, log file only) and give a default. A lookup in a root that
// is neither an object nor null raises Json::LogicError. Nested records that are not replies
// raise ModelParseError on a text that is not JSON; reply readers catch every raise and end with
// code -2 and "数据解析失败", so no exception leaves a reply reader.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Raised by nested readers; carries the integer 0, as the readers' callers expect.
class ModelParseError : public std::runtime_error
{
public:
    ModelParseError()
        : std::runtime_error("not JSON")
    {}
    int value() const { return 0; }
};

// The fixed outcome texts.
extern const char *const kReasonSuccess;    // "请求成功"
extern const char *const kReasonNetwork;    // "网络错误"
extern const char *const kReasonParseError; // "数据解析失败"

// Records are values: copied member by member and never deleted through a base pointer.
class BaseModel
{
public:
    virtual void parseFromJson(const std::string &text) = 0;
    // A null value unless the record is stored or sent back as JSON.
    virtual Json::Value toJsonValue() const;

protected:
    BaseModel() = default;
    BaseModel(const BaseModel &) = default;
    BaseModel(BaseModel &&) = default;
    BaseModel &operator=(const BaseModel &) = default;
    BaseModel &operator=(BaseModel &&) = default;
    ~BaseModel() = default;
};

// The upstream-SMS instruction of a 1373 envelope.
class ReplySms : public BaseModel
{
public:
    // Raises ModelParseError on a text that is not JSON.
    void parseFromJson(const std::string &text) override;

    std::string number;
    std::string content;
    bool need_code = true;
    std::string upsms_ticket;
    std::string tips;
};

class BaseResponse : public BaseModel
{
public:
    // The envelope of a reply that did not come with status 200 or 201: "code" (an integer that
    // fits 32 bits) and "reason" (a string) or -2; then the upstream SMS of 1373 or the page of
    // 1351, whose lack is -2.
    virtual void parseResponse(const std::string &text);

    std::int32_t code = 0;
    std::string reason;
    ReplySms reply_sms;
    std::string verify_url;
    std::string two_step_verify_ticket;

protected:
    enum class Root { ObjectOrNull, Object };

    void setSuccess();
    void setParseError();
    // The common shape of a reply reader: parse `text` (not JSON, or a root of another kind than
    // `root`: -2), run `read` on the root (a raise: -2; members read before it keep their values),
    // then code 0 and "请求成功".
    template<class Read>
    void readReply(const std::string &text, Read &&read, Root root = Root::ObjectOrNull);
    // For the error readers that take more than the envelope: the envelope, then `read` on the
    // top level of the same text when its root is an object or null; else -2.
    template<class Read>
    void readEnvelopeAndMore(const std::string &text, Read &&read);

private:
    bool parseRoot(const std::string &text, Json::Value &value, Root root);
};

// A reply whose body the client never reads: any text gives code 0, reason unchanged.
class EmptyResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;
};

// A reply with no members of its own whose body must still be JSON (an object or null).
class PlainResponse : public BaseResponse
{
public:
    void parseFromJson(const std::string &text) override;
};

// The readers. `root` is the object to look the key up in.
bool safeParseBool(const Json::Value &root, const char *key, bool fallback);
std::int32_t safeParseInt(const Json::Value &root, const char *key, std::int32_t fallback);
std::string safeParseString(const Json::Value &root, const char *key);
// An object member, written compactly and given to `record`; else log, false, record untouched.
bool safeParseObject(const Json::Value &root, const char *key, BaseModel &record);
// An array member: each element, written compactly, read by a fresh record and appended; else
// log and false.
template<class Record>
bool safeParseArrayObject(const Json::Value &root, const char *key, std::vector<Record> &records);
// The string elements of an array member, in order; others skipped; never logs.
std::vector<std::string> safeParseStringArray(const Json::Value &root, const char *key);

// Whether a value is an integer that fits 32 bits (a real number with no fraction counts).
bool IsInt32(const Json::Value &value);
// Parses `text` as a nested record does: not JSON raises ModelParseError.
Json::Value ParseRecordText(const std::string &text);
// Parses `text` as the order records' nested readers do: not JSON, or JSON other than an object
// or null, raises ModelParseError.
Json::Value ParseObjectText(const std::string &text);
// The member under `key`, or null when absent; raises Json::LogicError on a root that is not an
// object or null.
const Json::Value *FindMember(const Json::Value &root, const char *key);
// The member under `key` when it is an object, else null.
const Json::Value *ObjectMember(const Json::Value &root, const char *key);
// The member under `key`, or a null value when absent; raises on a root that is not an object
// or null.
const Json::Value &MemberOrNull(const Json::Value &root, const char *key);
// Writes `value` compactly and gives the text to `record`.
void ReadNested(const Json::Value &value, BaseModel &record);
// Logs one "[%s]lost [%s]" line.
void LogLostMember(const char *reader, const char *key);

template<class Read>
void BaseResponse::readReply(const std::string &text, Read &&read, Root root)
{
    Json::Value value;
    if (!parseRoot(text, value, root)) {
        setParseError();
        return;
    }
    try {
        read(static_cast<const Json::Value &>(value));
    } catch (const std::exception &) {
        setParseError();
        return;
    }
    setSuccess();
}

template<class Read>
void BaseResponse::readEnvelopeAndMore(const std::string &text, Read &&read)
{
    BaseResponse::parseResponse(text);
    Json::Value value;
    if (!parseRoot(text, value, Root::ObjectOrNull)) {
        setParseError();
        return;
    }
    read(static_cast<const Json::Value &>(value));
}

template<class Record>
bool safeParseArrayObject(const Json::Value &root, const char *key, std::vector<Record> &records)
{
    const Json::Value &member = MemberOrNull(root, key);
    if (!member.isArray()) {
        LogLostMember("safeParseArrayObject", key);
        return false;
    }
    for (const Json::Value &element : member) {
        Record record;
        ReadNested(element, record);
        records.push_back(std::move(record));
    }
    return true;
}
