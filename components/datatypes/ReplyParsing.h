// The one way text from outside (servers, other processes, web pages) becomes a JSON document.
#pragma once

#include <QJsonDocument>

#include <nlohmann/json.hpp>

#include <string>

class QByteArray;
struct QJsonParseError;

namespace replyparsing {

// Objects and arrays nested deeper than this are refused: every later step (copies, readers,
// writers) may then recurse without running out of stack.
constexpr int kMaxDepth = 64;

// Parses `text` (with line and block comments when `allowComments`). Raises nlohmann's
// exceptions as its parser does (parse_error for text that is not JSON, out_of_range for a
// number beyond a double) and parse_error for a document nested deeper than kMaxDepth.
nlohmann::json parse(const std::string &text, bool allowComments = false);

// The same limit for Qt's reader: a text nested deeper than kMaxDepth gives a null document
// and QJsonParseError::DeepNesting; anything else is QJsonDocument::fromJson's answer.
QJsonDocument parseDocument(const QByteArray &text, QJsonParseError *error = nullptr);

} // namespace replyparsing
