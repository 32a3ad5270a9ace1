#include "JsonFields.h"

#include "base/Json.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace fetchrelay::utils {
namespace {

bool allTexts(const nlohmann::json &container)
{
    return std::all_of(container.begin(), container.end(),
                       [](const nlohmann::json &item) { return item.is_string(); });
}

// An integer that `T` holds (a larger one, like a number with a fraction, is a type error).
template<class T>
bool fitsInteger(const nlohmann::json &v)
{
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<T>::max());
    if (!v.is_number_integer())
        return false;
    const std::int64_t value = v.get<std::int64_t>();
    return value >= std::int64_t(std::numeric_limits<T>::min())
           && value <= std::int64_t(std::numeric_limits<T>::max());
}

} // namespace

JsonFields::JsonFields(const nlohmann::json &object, std::string record)
    : m_object(object)
    , m_record(std::move(record))
{
    if (!object.is_object())
        m_err = Error(fmt::format("json: cannot unmarshal {} into Go value of type {}",
                                  object.type_name(), m_record));
}

const nlohmann::json *JsonFields::find(const char *key) const
{
    return jsonFind(m_object, key);
}

void JsonFields::fail(const char *key, const nlohmann::json &value, const char *type)
{
    if (!m_err)
        m_err = Error(fmt::format("json: cannot unmarshal {} into Go struct field {}.{} of type {}",
                                  value.type_name(), m_record, key, type));
}

void JsonFields::text(const char *key, std::string &out)
{
    read(key, out, [](const nlohmann::json &v) { return v.is_string(); }, "string");
}

void JsonFields::integer(const char *key, std::int64_t &out)
{
    read(key, out, [](const nlohmann::json &v) { return fitsInteger<std::int64_t>(v); }, "int64");
}

void JsonFields::integer(const char *key, int &out)
{
    read(key, out, [](const nlohmann::json &v) { return fitsInteger<int>(v); }, "int");
}

void JsonFields::boolean(const char *key, bool &out)
{
    read(key, out, [](const nlohmann::json &v) { return v.is_boolean(); }, "bool");
}

void JsonFields::nullableInteger(const char *key, std::optional<std::int64_t> &out)
{
    std::int64_t value = 0;
    if (read(key, value, [](const nlohmann::json &v) { return fitsInteger<std::int64_t>(v); },
             "int64"))
        out = value;
}

void JsonFields::textList(const char *key, std::vector<std::string> &out)
{
    read(key, out, [](const nlohmann::json &v) { return v.is_array() && allTexts(v); },
         "[]string");
}

void JsonFields::textMap(const char *key, std::map<std::string, std::string> &out)
{
    read(key, out, [](const nlohmann::json &v) { return v.is_object() && allTexts(v); },
         "map[string]string");
}

Result<nlohmann::json> parseJson(const std::string &text)
{
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception &e) {
        return Error(e.what());
    }
}

} // namespace fetchrelay::utils
