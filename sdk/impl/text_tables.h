// The library's text tables: the local copy in the data folder (byte 5, then the Base64 text of
// the table's JSON), the table built into the library and the newer one the translation service
// names, and which addresses may serve that one.
#pragma once

#include <optional>
#include <string>

class TolvTextTranslator;

inline constexpr char kLocalTextFileVersion = 5;

// The local file's bytes for a table.
std::string EncodeLocalTextFile(const std::string &table);

// Fills `translator` (emptied first, language `code`) from the local file's bytes when they are
// of this version and usable, else from the built-in table, with their log lines. The table
// text taken from the local file, or nothing when the built-in one was used.
std::optional<std::string> LoadTextTables(TolvTextTranslator &translator, const std::u16string &code,
                                          const std::string &localFile);

// Adds the built-in table's texts; false, logged, when it is missing or unusable.
bool LoadBuiltInTextTable(TolvTextTranslator &translator);

// Whether the translation service's download address may serve the table: https, and a host
// that ends with "." + `domain` label by label (the port is not compared). The address is
// parsed, not compared as text, so a "?" or "#" part naming the domain does not pass.
bool IsMakerDownloadUrl(const std::string &url, const std::string &domain);

// The MD5 of a table text as the service writes it: 32 lower-case hexadecimal digits.
std::string TextTableHash(const std::string &table);
// Whether the service's hash names `table` (the case of its digits aside).
bool IsSameTextTable(const std::string &table, const std::string &serviceHash);
