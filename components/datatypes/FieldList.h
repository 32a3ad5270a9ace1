// One field list per record drives both its reader and its writer.
//
//   ZG_RECORD(PageInfo)
//   {
//       v("cursor", r.cursor);
//       v("p_size", r.p_size);
//   }
//
// defines from_json and to_json of PageInfo. The list names each key with its member, in reading
// order; `v` is a Reader (r is the record being filled) or a Writer (r is const). Keys whose JSON
// shape differs from the member use the three shapes below, so that the writer stays the exact
// inverse of the reader. Private to the records' sources.
#pragma once

#include "JsonFields.h"

#include <type_traits>

namespace jsonfields {

class Reader
{
public:
    explicit Reader(const nlohmann::json &object) : m_object(object) {}

    template <class Field>
    void operator()(const char *key, Field &field) const
    {
        readField(m_object, key, field);
    }

    // The key holds an object whose members belong to this record; `fields` lists them.
    template <class Fields>
    void inner(const char *key, Fields &&fields) const
    {
        if (const nlohmann::json *value = findField(m_object, key))
            fields(Reader(*value));
    }

    // The key holds an array of which only the number of elements is kept.
    void count(const char *key, int &field) const;

    // The key holds an object or null: the flag tells whether it was there, `fields` reads it.
    template <class Fields>
    void presence(const char *key, bool &flag, Fields &&fields) const
    {
        if (const nlohmann::json *value = findField(m_object, key)) {
            flag = true;
            fields(Reader(*value));
        }
    }

private:
    const nlohmann::json &m_object;
};

class Writer
{
public:
    explicit Writer(nlohmann::json &object) : m_object(object) {}

    template <class Field>
    void operator()(const char *key, const Field &field) const
    {
        store(memberSlot(m_object, key), field);
    }

    template <class Fields>
    void inner(const char *key, Fields &&fields) const
    {
        nlohmann::json &slot = memberSlot(m_object, key);
        slot = nlohmann::json::object();
        fields(Writer(slot));
    }

    // Writes as many empty objects as were counted, so that the reader counts them again.
    void count(const char *key, int field) const;

    template <class Fields>
    void presence(const char *key, bool flag, Fields &&fields) const
    {
        nlohmann::json &slot = memberSlot(m_object, key);
        slot = nullptr;
        if (flag) {
            slot = nlohmann::json::object();
            fields(Writer(slot));
        }
    }

private:
    nlohmann::json &m_object;
};

} // namespace jsonfields

#define ZG_RECORD(Type)                                                                        \
    template <class V, class R>                                                                \
    std::enable_if_t<std::is_same_v<std::remove_const_t<R>, Type>> fields(const V &v, R &r);    \
    void from_json(const nlohmann::json &json, Type &record)                                   \
    {                                                                                          \
        fields(jsonfields::Reader(json), record);                                              \
    }                                                                                          \
    void to_json(nlohmann::json &json, const Type &record)                                     \
    {                                                                                          \
        fields(jsonfields::Writer(json), record);                                              \
    }                                                                                          \
    template <class V, class R>                                                                \
    std::enable_if_t<std::is_same_v<std::remove_const_t<R>, Type>> fields(const V &v, R &r)

// Defines from_json and to_json of a record whose JSON form is the array itself, its member
// `list`: read only when the value is an array; any other JSON type leaves the list as it was and
// raises nothing.
#define ZG_LENIENT_LIST_RECORD(Type)                                                           \
    void from_json(const nlohmann::json &json, Type &record)                                   \
    {                                                                                          \
        if (json.is_array())                                                                   \
            jsonfields::convert(json, record.list);                                            \
    }                                                                                          \
    void to_json(nlohmann::json &json, const Type &record)                                     \
    {                                                                                          \
        jsonfields::store(json, record.list);                                                  \
    }
