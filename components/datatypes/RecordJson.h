// The JSON reader and writer of a server data record.
//
// from_json reads a key only when the value is a JSON object that holds it with a non-null value;
// every other member keeps what it has, and a value that is not an object leaves the record
// unchanged. A text takes only a string; a 32-bit integer a number (low 32 bits, fractions cut
// off) or a boolean; a 64-bit integer only a number; a one-byte value a number or a boolean; a
// flag only a boolean; a list only an array, replaced only when every element was read. A wrong
// type raises nlohmann's type_error 302 ("type must be string, but is number"), which the reader
// does not catch. to_json writes every member under the reader's keys (members already present
// in the object are replaced), so that reading the written object gives the record back.
#pragma once

#include <nlohmann/json_fwd.hpp>

#define ZG_JSON_IO(Type)                                                                       \
    void from_json(const nlohmann::json &json, Type &record);                                  \
    void to_json(nlohmann::json &json, const Type &record)
