// Record hashing: a content hash over a record's fields in name order, and a type hash over its
// field names and kinds, both streamed into XXH64 and written as 16 lower-case hex digits.
//
// A hashed record declares its fields once, in an X-macro that makes both the members and the
// descriptor list, so the two cannot drift apart:
//
//     #define HEAD_GROUP_BRIEF_FIELDS(F, L)
//         F(std::string, Path)
//         F(std::int64_t, Size)
//         L(std::string, Hash) // left out of the content hash
//     struct HeadGroupBrief { FR_RECORD(HeadGroupBrief, HEAD_GROUP_BRIEF_FIELDS) };
//
// (the macro's lines continued with backslashes).
//
// Supported field types: bool, the fixed-width integers, float, double, std::string, std::vector,
// std::array, std::map, std::shared_ptr and std::optional (as pointers) and other such records;
// a type whose name holds a comma is given an alias first.
#pragma once

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fetchrelay::common {

// Streams pieces into one XXH64 digest.
class RecordHasher
{
public:
    RecordHasher();
    ~RecordHasher();
    RecordHasher(const RecordHasher &) = delete;
    RecordHasher &operator=(const RecordHasher &) = delete;

    void write(std::string_view piece);
    void writeByte(std::uint8_t code);
    std::string hex() const;

private:
    XXH64_state_t *m_state;
};

// Floating point as the shortest text that reads back, exponent form below 1e-4 or from 1e6.
std::string formatFloat(double value);

template <class R>
struct FieldDescriptor
{
    const char *name;
    bool leftOut;
    void (*content)(RecordHasher &, const R &);
    void (*type)(RecordHasher &);
};

template <class T, class = void>
struct IsRecord : std::false_type
{
};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::recordFields())>> : std::true_type
{
};

template <class T>
struct IsVector : std::false_type
{
};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type
{
};
template <class T>
struct IsArray : std::false_type
{
};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type
{
};
template <class T>
struct IsMap : std::false_type
{
};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type
{
};
template <class T>
struct IsPointer : std::false_type
{
};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type
{
    using Pointee = T;
};
template <class T>
struct IsPointer<std::optional<T>> : std::true_type
{
    using Pointee = T;
};

template <class T>
void hashValue(RecordHasher &h, const T &value);

// The default text form of a map key, by which the keys are sorted.
template <class K>
std::string keyText(const K &key)
{
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else if constexpr (std::is_same_v<K, bool>)
        return key ? "true" : "false";
    else if constexpr (std::is_integral_v<K>)
        return std::to_string(key);
    else
        return formatFloat(double(key));
}

template <class R>
const std::vector<FieldDescriptor<R>> &sortedFields()
{
    static const std::vector<FieldDescriptor<R>> fields = [] {
        std::vector<FieldDescriptor<R>> list = R::recordFields();
        std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
            return std::string_view(a.name) < std::string_view(b.name);
        });
        return list;
    }();
    return fields;
}

template <class T>
void hashValue(RecordHasher &h, const T &value)
{
    if constexpr (std::is_same_v<T, bool>) {
        h.write(value ? "true" : "false");
    } else if constexpr (std::is_integral_v<T>) {
        h.write(std::to_string(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        h.write(formatFloat(double(value)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        h.write(value);
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        for (const auto &element : value)
            hashValue(h, element);
    } else if constexpr (IsMap<T>::value) {
        std::vector<std::pair<std::string, const typename T::value_type *>> entries;
        for (const auto &entry : value)
            entries.emplace_back(keyText(entry.first), &entry);
        std::sort(entries.begin(), entries.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[text, entry] : entries) {
            hashValue(h, entry->first);
            hashValue(h, entry->second);
        }
    } else if constexpr (IsPointer<T>::value || std::is_pointer_v<T>) {
        if (value)
            hashValue(h, *value);
    } else if constexpr (IsRecord<T>::value) {
        for (const auto &field : sortedFields<T>()) {
            if (field.leftOut)
                continue;
            h.write(field.name);
            field.content(h, value);
        }
    } else {
        static_assert(IsRecord<T>::value, "unsupported type in a hashed record");
    }
}

// Kind codes of the type walk.
template <class T>
void hashType(RecordHasher &h)
{
    if constexpr (std::is_same_v<T, bool>)
        h.writeByte(1);
    else if constexpr (std::is_same_v<T, std::int8_t>)
        h.writeByte(3);
    else if constexpr (std::is_same_v<T, std::int16_t>)
        h.writeByte(4);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        h.writeByte(5);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        h.writeByte(6);
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        h.writeByte(8);
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        h.writeByte(9);
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        h.writeByte(10);
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        h.writeByte(11);
    else if constexpr (std::is_same_v<T, float>)
        h.writeByte(13);
    else if constexpr (std::is_same_v<T, double>)
        h.writeByte(14);
    else if constexpr (IsArray<T>::value)
        h.writeByte(17);
    else if constexpr (IsMap<T>::value)
        h.writeByte(21);
    else if constexpr (IsVector<T>::value)
        h.writeByte(23);
    else if constexpr (std::is_same_v<T, std::string>)
        h.writeByte(24);
    else if constexpr (IsPointer<T>::value) {
        h.write("*");
        hashType<typename IsPointer<T>::Pointee>(h);
    } else if constexpr (IsRecord<T>::value) {
        for (const auto &field : sortedFields<T>()) {
            h.write(field.name);
            field.type(h);
        }
    } else {
        static_assert(IsRecord<T>::value, "unsupported type in a hashed record");
    }
}

// The content hash of a record (a pointer to one gives the same hash; a null one hashes nothing).
template <class T>
std::string CalculateReflectHash(const T &value)
{
    RecordHasher h;
    hashValue(h, value);
    return h.hex();
}

// The type hash of a record type.
template <class T>
std::string CalculateTypeReflectHash()
{
    static_assert(IsRecord<T>::value, "expected struct type");
    RecordHasher h;
    hashType<T>(h);
    return h.hex();
}

} // namespace fetchrelay::common

#define FR_RECORD_MEMBER(type, name) type name{};
#define FR_RECORD_DESCRIPTOR(type, name) FR_RECORD_DESCRIPTOR_MARKED(type, name, false)
#define FR_RECORD_DESCRIPTOR_LEFT_OUT(type, name) FR_RECORD_DESCRIPTOR_MARKED(type, name, true)
#define FR_RECORD_DESCRIPTOR_MARKED(type, name, leftOut)                                         \
    Descriptor{#name, leftOut,                                                                   \
               [](::fetchrelay::common::RecordHasher &h, const Self &r) {                       \
                   ::fetchrelay::common::hashValue(h, r.name);                                   \
               },                                                                                \
               [](::fetchrelay::common::RecordHasher &h) {                                       \
                   ::fetchrelay::common::hashType<type>(h);                                      \
               }},

// Inside a struct: the members of FIELDS and the descriptor list the hashes walk.
#define FR_RECORD(Record, FIELDS)                                                                \
    FIELDS(FR_RECORD_MEMBER, FR_RECORD_MEMBER)                                                   \
    using Self = Record;                                                                         \
    using Descriptor = ::fetchrelay::common::FieldDescriptor<Record>;                            \
    static std::vector<Descriptor> recordFields()                                                \
    {                                                                                            \
        return {FIELDS(FR_RECORD_DESCRIPTOR, FR_RECORD_DESCRIPTOR_LEFT_OUT)};                    \
    }
