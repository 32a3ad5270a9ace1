#include "JsonFields.h"

#include "base/Json.h"

#include <fmt/format.h>

#include <algorithm>

namespace fetchrelay::utils {
namespace {

bool allTexts(const nlohmann::json &container)
{
    return std::all_of(container.begin(), container.end(),
                       [](const nlohmann::json &item) { return item.is_string(); });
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
    const nlohmann::json *v = find(key);
    if (!v || v->is_null())
        return;
    if (!v->is_string())
        return fail(key, *v, "string");
    out = v->get<std::string>();
}

void JsonFields::integer(const char *key, std::int64_t &out)
{
    const nlohmann::json *v = find(key);
    if (!v || v->is_null())
        return;
    if (!v->is_number_integer())
        return fail(key, *v, "int64");
    out = v->get<std::int64_t>();
}

void JsonFields::integer(const char *key, int &out)
{
    std::int64_t value = out;
    integer(key, value);
    out = int(value);
}

void JsonFields::boolean(const char *key, bool &out)
{
    const nlohmann::json *v = find(key);
    if (!v || v->is_null())
        return;
    if (!v->is_boolean())
        return fail(key, *v, "bool");
    out = v->get<bool>();
}

void JsonFields::nullableInteger(const char *key, std::optional<std::int64_t> &out)
{
    const nlohmann::json *v = find(key);
    if (!v || v->is_null())
        return;
    if (!v->is_number_integer())
        return fail(key, *v, "int64");
    out = v->get<std::int64_t>();
}

void JsonFields::textList(const char *key, std::vector<std::string> &out)
{
    const nlohmann::json *v = find(key);
    if (!v || v->is_null())
        return;
    if (!v->is_array() || !allTexts(*v))
        return fail(key, *v, "[]string");
    out = v->get<std::vector<std::string>>();
}

void JsonFields::textMap(const char *key, std::map<std::string, std::string> &out)
{
    const nlohmann::json *v = find(key);
    if (!v || v->is_null())
        return;
    if (!v->is_object() || !allTexts(*v))
        return fail(key, *v, "map[string]string");
    out = v->get<std::map<std::string, std::string>>();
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
