// Typed reading of a JSON object's fields the way the service's Go decoder reads them: keys match
// without regard to letter case, an absent or null key leaves the field as it was, and a value of
// another type is an error (the first one is kept; the other fields are still read).
#pragma once

#include "base/task/Error.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fetchrelay::utils {

class JsonFields
{
public:
    // `record` names the record in error texts.
    JsonFields(const nlohmann::json &object, std::string record);

    void text(const char *key, std::string &out);
    void integer(const char *key, std::int64_t &out);
    void integer(const char *key, int &out);
    void boolean(const char *key, bool &out);
    void nullableInteger(const char *key, std::optional<std::int64_t> &out);
    void textList(const char *key, std::vector<std::string> &out);
    void textMap(const char *key, std::map<std::string, std::string> &out);
    // Each object of the array at `key`, handed to `read` (which returns its own error).
    template<class Read>
    void objects(const char *key, Read read)
    {
        const nlohmann::json *v = find(key);
        if (!v || v->is_null())
            return;
        if (!v->is_array())
            return fail(key, *v, "[]object");
        for (const nlohmann::json &item : *v) {
            if (!item.is_object())
                return fail(key, item, "object");
            if (Error err = read(item); err && !m_err)
                m_err = err;
        }
    }

    // The value at `key`; null when absent.
    const nlohmann::json *find(const char *key) const;
    const Error &error() const { return m_err; }

private:
    void fail(const char *key, const nlohmann::json &value, const char *type);
    // Reads `key` into `out` when present and not null and `accepted` holds for the value, and
    // says whether it did; a value of another type is the error naming `type`.
    template<class T, class Accepted>
    bool read(const char *key, T &out, Accepted accepted, const char *type)
    {
        const nlohmann::json *v = find(key);
        if (!v || v->is_null())
            return false;
        if (!accepted(*v)) {
            fail(key, *v, type);
            return false;
        }
        out = v->get<T>();
        return true;
    }

    const nlohmann::json &m_object;
    std::string m_record;
    Error m_err;
};

// The JSON value of `text`, or the parser's error.
Result<nlohmann::json> parseJson(const std::string &text);

} // namespace fetchrelay::utils
