// Readers shared by the server data records.
//
// A key is read only when the value is an object that holds it and its value is not null; the
// other fields keep their values. Types are strict: a text only from a JSON string; a 32-bit
// integer from an integer (low 32 bits), a floating-point number (truncated) or a boolean (1 or
// 0); a 64-bit integer from a number but not from a boolean; a flag only from a boolean; a list
// only from an array, built element by element and stored only when every element was read; a
// nested record through its own from_json. A wrong type raises nlohmann's type_error 302.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace jsonfields {

void convert(const nlohmann::json &value, std::string &field);
void convert(const nlohmann::json &value, int &field);
void convert(const nlohmann::json &value, std::int64_t &field);
void convert(const nlohmann::json &value, bool &field);

[[noreturn]] void throwNotArray(const nlohmann::json &value);

template <class Record>
void convert(const nlohmann::json &value, Record &field)
{
    from_json(value, field);
}

template <class Element>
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

template <class Field>
void readField(const nlohmann::json &object, const char *key, Field &field)
{
    if (!object.is_object())
        return;
    const auto it = object.find(key);
    if (it != object.end() && !it->is_null())
        convert(*it, field);
}

} // namespace jsonfields
