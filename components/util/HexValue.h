// Scrambled server values: a value that starts with "HEX_" carries Base64 of a zlib stream
// combined with a 27-byte key by XOR. The key is the setting "secret/hexValueKey" (Base64 of the
// 27 bytes, with a shipped default), the same one the publisher's tools scramble with.
#pragma once

#include <QByteArray>

#include <string>

namespace Util {

// The plain value: the decoded rest of a value of at least 5 bytes that begins with "HEX_"
// (case-sensitive), or the value itself. A value that does not decode gives an empty text.
std::string decodeHexValue(const std::string &value);

// Base64 (up to the first zero byte; characters outside the alphabet are skipped), XOR with the
// key, zlib inflation. Empty when the inflation fails, the stream has trailing bytes, or the
// plain value would exceed 16 MiB.
std::string decodeHexBody(const std::string &body);

// Byte i of `data` XOR byte (i mod key length) of `key`; `data` unchanged for an empty key.
std::string xorBytes(const std::string &data, const std::string &key);

// The zlib stream (RFC 1950) inflated, or empty on any failure, trailing bytes or output above
// 16 MiB.
std::string zlibInflate(const std::string &data);

// The publisher's side of decodeHexValue: "HEX_" and Base64 of the deflated `plain` combined
// with `key` by XOR.
std::string encodeHexValue(const std::string &plain, const QByteArray &key);

// The 27-byte key the client ships with.
QByteArray shippedHexValueKey();

// The 27 bytes of the setting, or the shipped default when the setting is absent or not Base64
// of 27 bytes (then logged, without the value).
QByteArray hexValueKey();

} // namespace Util
