#include "JsonFields.h"

namespace jsonfields {
namespace {

[[noreturn]] void throwTypeError(const std::string &expected, const nlohmann::json &value)
{
    throw nlohmann::json::type_error::create(
        302, "type must be " + expected + ", but is " + value.type_name(), &value);
}

} // namespace

void convert(const nlohmann::json &value, std::string &field)
{
    if (!value.is_string())
        throwTypeError("string", value);
    field = value.get<std::string>();
}

void convert(const nlohmann::json &value, int &field)
{
    if (value.is_number_unsigned())
        field = static_cast<int>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
    else if (value.is_number_integer())
        field = static_cast<int>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
    else if (value.is_number_float())
        field = static_cast<int>(value.get<double>());
    else if (value.is_boolean())
        field = value.get<bool>() ? 1 : 0;
    else
        throwTypeError("number", value);
}

void convert(const nlohmann::json &value, std::int64_t &field)
{
    if (value.is_number_unsigned())
        field = static_cast<std::int64_t>(value.get<std::uint64_t>());
    else if (value.is_number_integer())
        field = value.get<std::int64_t>();
    else if (value.is_number_float())
        field = static_cast<std::int64_t>(value.get<double>());
    else
        throwTypeError("number", value);
}

void convert(const nlohmann::json &value, bool &field)
{
    if (!value.is_boolean())
        throwTypeError("boolean", value);
    field = value.get<bool>();
}

void convert(const nlohmann::json &value, std::uint8_t &field)
{
    if (value.is_boolean())
        field = value.get<bool>() ? 1 : 0;
    else if (value.is_number_float())
        field = static_cast<std::uint8_t>(static_cast<std::int64_t>(value.get<double>()));
    else if (value.is_number())
        field = static_cast<std::uint8_t>(value.get<std::uint64_t>());
    else
        throwTypeError("number", value);
}

void convert(const nlohmann::json &value, nlohmann::json &field)
{
    field = value;
}

void throwNotArray(const nlohmann::json &value)
{
    throwTypeError("array", value);
}

const nlohmann::json *findField(const nlohmann::json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it != object.end() && !it->is_null() ? &*it : nullptr;
}

void store(nlohmann::json &slot, const std::string &field)
{
    slot = field;
}

void store(nlohmann::json &slot, int field)
{
    slot = field;
}

void store(nlohmann::json &slot, std::int64_t field)
{
    slot = field;
}

void store(nlohmann::json &slot, bool field)
{
    slot = field;
}

void store(nlohmann::json &slot, std::uint8_t field)
{
    slot = field;
}

void store(nlohmann::json &slot, const nlohmann::json &field)
{
    slot = field;
}

nlohmann::json &memberSlot(nlohmann::json &object, const char *key)
{
    if (!object.is_object())
        object = nlohmann::json::object();
    return object[key];
}

nlohmann::json &appendSlot(nlohmann::json &array)
{
    return array.emplace_back();
}

} // namespace jsonfields
