// The stored form of JSON-valued settings ("data/token", "data/settingSocial",
// "game/{}/QuickAccess", "game/{}/QuickAccessTip"): Base64 of the record's JSON text, kept as a
// byte-array value. The sign-in record is sealed for the current user before encoding.
//
// Failures never throw: they are logged once at error level under the caller's origin (its file,
// line and accessor name, see ZG_ORIGIN); a failed write gives no value, a failed read the
// record as far as it was filled.
#pragma once

#include "UserData.h"

#include <QByteArray>

#include <nlohmann/json.hpp>
#include <spdlog/common.h>

#include <exception>
#include <optional>
#include <string>

// The origin of a log line: the calling file and line, and the accessor's name.
#define ZG_ORIGIN(function) (spdlog::source_loc{__FILE__, __LINE__, function})

namespace settings {

// The record's JSON text as stored: one member per line, no indentation, every non-ASCII
// character as a \u escape (surrogate pairs beyond the basic plane). Throws on invalid UTF-8.
std::string storedJsonText(const nlohmann::json &json);

// Logs `error`'s text at error level under `origin`.
void logCodecError(const spdlog::source_loc &origin, const std::exception &error);

// Base64 of the record's stored JSON text, or nothing (logged) when it cannot be serialised.
template<class Record>
std::optional<QByteArray> encodeRecord(const Record &record, const spdlog::source_loc &origin)
{
    try {
        return QByteArray::fromStdString(storedJsonText(nlohmann::json(record))).toBase64();
    } catch (const std::exception &e) {
        logCodecError(origin, e);
        return std::nullopt;
    }
}

// The record read from its stored value: the default record for an empty value (nothing
// logged); on a parse or type error the record as far as it was filled, and one error line.
template<class Record>
Record decodeRecord(const QByteArray &stored, const spdlog::source_loc &origin)
{
    Record record{};
    const QByteArray text = QByteArray::fromBase64(stored);
    if (text.isEmpty())
        return record;
    try {
        from_json(nlohmann::json::parse(text.toStdString()), record);
    } catch (const std::exception &e) {
        logCodecError(origin, e);
    }
    return record;
}

// The sign-in record sealed for the current user (platform::SecretBox), as Base64 of nonce and
// ciphertext; nothing (logged) when it cannot be serialised or sealed.
std::optional<QByteArray> encodeToken(const UserInfo &user, const spdlog::source_loc &origin);

// The sign-in record from its stored value. A value that does not open is read as the plain
// JSON text that earlier versions stored. Errors are logged by their kind and position only,
// never with the text read, which holds the session token.
UserInfo decodeToken(const QByteArray &stored, const spdlog::source_loc &origin);

} // namespace settings
