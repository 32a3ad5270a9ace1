// Conversions shared by the server data records' readers and writers.
//
// A key is read only when the value is an object that holds it and its value is not null; the
// other fields keep their values. Types are strict: a text only from a JSON string; a 32-bit
// integer from an integer (low 32 bits), a floating-point number (truncated) or a boolean (1 or
// 0); a 64-bit integer from a number but not from a boolean; a one-byte value from a number or a
// boolean (the integer's low byte); a flag only from a boolean; a list only from an array, built
// element by element and stored only when every element was read (an ordered set likewise, the
// first of equal elements kept); a value of any type as its compact text (JsonText); a nested
// record through its own from_json. A wrong type raises nlohmann's type_error 302. A
// floating-point number whose truncation lies outside the integer's range (32 or 64 bits; 64 for
// the one-byte value), or that is not a number, raises out_of_range 406.
//
// The scalar conversions live out of line, so that the many field lists stay small to compile.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A value that no reader looks into, kept as its compact JSON text: a flat copy, whatever its
// nesting; the writer gives the value back.
struct JsonText
{
    std::string text;
};

namespace jsonfields {

void convert(const nlohmann::json &value, std::string &field);
void convert(const nlohmann::json &value, int &field);
void convert(const nlohmann::json &value, std::int64_t &field);
void convert(const nlohmann::json &value, bool &field);
void convert(const nlohmann::json &value, std::uint8_t &field);
void convert(const nlohmann::json &value, JsonText &field);

[[noreturn]] void throwNotArray(const nlohmann::json &value);

template<class Record>
void convert(const nlohmann::json &value, Record &field)
{
    from_json(value, field);
}

template<class Element>
void convert(const nlohmann::json &value, std::vector<Element> &field)
{
    if (!value.is_array())
        throwNotArray(value);
    std::vector<Element> elements;
    elements.reserve(value.size());
    for (const auto &item : value) {
        Element element{};
        convert(item, element);
        elements.push_back(std::move(element));
    }
    field = std::move(elements);
}

template<class Element, class Compare>
void convert(const nlohmann::json &value, std::set<Element, Compare> &field)
{
    if (!value.is_array())
        throwNotArray(value);
    std::set<Element, Compare> elements;
    for (const auto &item : value) {
        Element element{};
        convert(item, element);
        elements.insert(std::move(element));
    }
    field = std::move(elements);
}

// The key's value when `object` is an object that holds the key with a non-null value.
const nlohmann::json *findField(const nlohmann::json &object, const char *key);

template<class Field>
void readField(const nlohmann::json &object, const char *key, Field &field)
{
    if (const nlohmann::json *value = findField(object, key))
        convert(*value, field);
}

// Writing: `slot` receives the field's JSON form.
void store(nlohmann::json &slot, const std::string &field);
void store(nlohmann::json &slot, int field);
void store(nlohmann::json &slot, std::int64_t field);
void store(nlohmann::json &slot, bool field);
void store(nlohmann::json &slot, std::uint8_t field);
void store(nlohmann::json &slot, const JsonText &field);

// The member `key` of `object` (made an object first when it is not one), and a new last
// element of `array`.
nlohmann::json &memberSlot(nlohmann::json &object, const char *key);
nlohmann::json &appendSlot(nlohmann::json &array);

template<class Record>
void store(nlohmann::json &slot, const Record &field)
{
    to_json(slot, field);
}

template<class Element>
void store(nlohmann::json &slot, const std::vector<Element> &field)
{
    slot = nlohmann::json::array();
    for (const Element &element : field)
        store(appendSlot(slot), element);
}

} // namespace jsonfields
