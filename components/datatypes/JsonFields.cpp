#include "JsonFields.h"

#include "ReplyParsing.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace jsonfields {
namespace {

[[noreturn]] void throwTypeError(const std::string &expected, const nlohmann::json &value)
{
    throw nlohmann::json::type_error::create(
        302, "type must be " + expected + ", but is " + value.type_name(), &value);
}

// A floating value truncated toward zero, when the result lies within Integer's range; a value
// outside it (or not a number) is a field error, never an undefined conversion.
template<class Integer>
Integer truncated(const nlohmann::json &value, const char *target)
{
    static_assert(std::numeric_limits<Integer>::is_signed);
    const double number = std::trunc(value.get<double>());
    // The range is [-2^(n-1), 2^(n-1)): the highest 64-bit value itself is not a double.
    constexpr double kLowest = static_cast<double>(std::numeric_limits<Integer>::min());
    if (number >= kLowest && number < -kLowest)
        return static_cast<Integer>(number);
    char text[32];
    std::snprintf(text, sizeof text, "%g", value.get<double>());
    throw nlohmann::json::out_of_range::create(
        406, std::string("number ") + text + " is out of range for " + target, &value);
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
        field = truncated<int>(value, "a 32-bit integer");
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
        field = truncated<std::int64_t>(value, "a 64-bit integer");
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
        field = static_cast<std::uint8_t>(truncated<std::int64_t>(value, "a 64-bit integer"));
    else if (value.is_number())
        field = static_cast<std::uint8_t>(value.get<std::uint64_t>());
    else
        throwTypeError("number", value);
}

void convert(const nlohmann::json &value, JsonText &field)
{
    field.text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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

void store(nlohmann::json &slot, const JsonText &field)
{
    slot = replyparsing::parse(field.text);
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
