// The encoding of the engine's own state files (patch state, saved head groups): a stream that
// begins with a header (magic, record type name, type hash of the record's fields) and goes on
// with length-prefixed records, each a CBOR map keyed by field name. Readers match fields by
// name; a field missing from the data reads as zero, one the reader does not know is ignored.
// Records are appended to an open stream and read back in order up to a clean end; a stream cut
// inside a record is a decode error.
//
// A state record declares its fields once, as for record hashing, and gets members, the
// hashing descriptors and the by-name codec from the one list:
//
//     #define CHUNK_NOTE_FIELDS(F, L) F(std::string, Id) F(std::int64_t, Size)
//     struct ChunkNote { FR_STATE_RECORD(ChunkNote, CHUNK_NOTE_FIELDS) };
//
// Field types: those of record hashing that nlohmann::json converts (bool, integers, floating
// point, std::string, std::vector, std::map with text keys, other state records).
#pragma once

#include "RecordHash.h"

#include "base/File.h"
#include "base/task/Error.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace fetchrelay::download {

inline const ErrorKind kStateDecodeError{"state stream decode error"};

struct StateStreamHeader
{
    std::string typeName;
    std::string typeHash; // CalculateTypeReflectHash of the record type when it was written
};

// The header bytes of a stream of `typeName` records.
std::string encodeStateHeader(const StateStreamHeader &header);
// One record's bytes: length prefix and CBOR map.
std::string encodeStateRecord(const nlohmann::json &record);

// Writes to an open file at its current offset.
class StateStreamWriter
{
public:
    explicit StateStreamWriter(File &file)
        : m_file(file)
    {}

    Error writeHeader(const StateStreamHeader &header);
    Error append(const nlohmann::json &record);

    template<class R>
    Error writeHeader()
    {
        return writeHeader(
            StateStreamHeader{R::recordTypeName(), common::CalculateTypeReflectHash<R>()});
    }
    template<class R>
    Error append(const R &record)
    {
        return append(nlohmann::json(record));
    }

private:
    File &m_file;
};

// Reads an open file from its current offset. Every failure is an Error of kind
// kStateDecodeError (or the system's read error).
class StateStreamReader
{
public:
    explicit StateStreamReader(File &file)
        : m_file(file)
    {}

    // The header; none for an empty file (nothing was ever written).
    Result<std::optional<StateStreamHeader>> readHeader();
    // The header, refused unless it names `typeName`.
    Result<std::optional<StateStreamHeader>> readHeader(const std::string &typeName);
    // The next record; none at a clean end.
    Result<std::optional<nlohmann::json>> next();

    template<class R>
    Result<std::optional<R>> next()
    {
        Result<std::optional<nlohmann::json>> data = next();
        if (!data.ok())
            return data.error();
        if (!data.value())
            return std::optional<R>();
        try {
            return std::optional<R>(data.value()->template get<R>());
        } catch (const nlohmann::json::exception &e) {
            return Error(std::string("state record of wrong shape: ") + e.what(), 0,
                         &kStateDecodeError);
        }
    }

private:
    // Fills `out` with `n` bytes; false at the end of the file before the first byte.
    Result<bool> readExact(std::size_t n, std::string &out);

    File &m_file;
    std::string m_buffer;
    std::size_t m_pos = 0;
    bool m_eof = false;
};

namespace stateStreamDetail {

[[noreturn]] void refuse(const nlohmann::json &value, const char *expected);

// An integer field takes only an integer value that it holds: a file is never trusted to hold
// what the engine wrote, and a number with a fraction or out of range would convert wrongly.
template<class T>
void readInteger(const nlohmann::json &j, T &out)
{
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const std::uint64_t value = j.get<std::uint64_t>();
        if (value > std::uint64_t(Limits::max()))
            refuse(j, "an integer in range");
        out = T(value);
    } else if (j.is_number_integer()) {
        const std::int64_t value = j.get<std::int64_t>();
        if (value < 0 ? value < std::int64_t(Limits::min())
                      : std::uint64_t(value) > std::uint64_t(Limits::max()))
            refuse(j, "an integer in range");
        out = T(value);
    } else {
        refuse(j, "an integer");
    }
}

// `j` into `out`, containers element by element so that their integers are read as strictly as
// a field's; maps with other than text keys are the arrays of [key, value] pairs nlohmann::json
// writes for them.
template<class T>
void readValue(const nlohmann::json &j, T &out)
{
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        readInteger(j, out);
    } else if constexpr (common::IsVector<T>::value) {
        if (!j.is_array())
            refuse(j, "an array");
        out.clear();
        out.reserve(j.size());
        for (const nlohmann::json &item : j)
            readValue(item, out.emplace_back());
    } else if constexpr (common::IsMap<T>::value) {
        out.clear();
        if constexpr (std::is_same_v<typename T::key_type, std::string>) {
            if (!j.is_object())
                refuse(j, "a map");
            for (auto it = j.begin(); it != j.end(); ++it)
                readValue(it.value(), out[it.key()]);
        } else {
            if (!j.is_array())
                refuse(j, "an array of pairs");
            for (const nlohmann::json &pair : j) {
                if (!pair.is_array() || pair.size() != 2)
                    refuse(pair, "a [key, value] pair");
                typename T::key_type key{};
                readValue(pair[0], key);
                readValue(pair[1], out[key]);
            }
        }
    } else {
        j.get_to(out);
    }
}

template<class T>
void readField(const nlohmann::json &j, const char *name, T &field)
{
    const auto it = j.find(name);
    if (it == j.end() || it->is_null())
        field = T{};
    else
        readValue(*it, field);
}

} // namespace stateStreamDetail

} // namespace fetchrelay::download

#define FR_STATE_TO_JSON(type, name) j[#name] = r.name;
#define FR_STATE_FROM_JSON(type, name)                                                             \
    ::fetchrelay::download::stateStreamDetail::readField(j, #name, r.name);

// Inside a struct: the members and hashing descriptors of FR_RECORD, the record's type name and
// its by-name conversion to and from nlohmann::json.
#define FR_STATE_RECORD(Record, FIELDS)                                                            \
    FR_RECORD(Record, FIELDS)                                                                      \
    static const char *recordTypeName()                                                            \
    {                                                                                              \
        return #Record;                                                                            \
    }                                                                                              \
    friend void to_json(nlohmann::json &j, const Record &r)                                        \
    {                                                                                              \
        j = nlohmann::json::object();                                                              \
        FIELDS(FR_STATE_TO_JSON, FR_STATE_TO_JSON)                                                 \
    }                                                                                              \
    friend void from_json(const nlohmann::json &j, Record &r)                                      \
    {                                                                                              \
        if (!j.is_object())                                                                        \
            throw nlohmann::json::type_error::create(302, "state record is not a map", &j);        \
        FIELDS(FR_STATE_FROM_JSON, FR_STATE_FROM_JSON)                                             \
    }
