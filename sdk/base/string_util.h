// Text helpers of the base library. Narrow strings hold bytes (UTF-8 where they hold text); wide
// strings are UTF-16 (std::u16string). A blank is the code 32 or any code below 30 (tab, line
// feed and carriage return included; 30 and 31 are not).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace qbase {

// Formats and appends to `output`. A result that would need more than 32 Mi characters, or a
// formatting error, appends nothing.
void StringAppendV(const char *format, va_list args, std::string &output)
    __attribute__((format(printf, 1, 0)));
std::string StringPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Clears `output`, formats into it and returns it.
const std::string &StringPrintf(std::string &output, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// Replaces every non-overlapping occurrence, scanning from the start; the count of replacements.
// An empty search text replaces nothing.
int StringReplaceAll(const std::string &search, const std::string &replacement,
                     std::string &subject);
int StringReplaceAll(const std::u16string &search, const std::u16string &replacement,
                     std::u16string &subject);

// In place; each returns the string.
std::string &StringTrimLeft(std::string &text);
std::u16string &StringTrimLeft(std::u16string &text);
std::string &StringTrimRight(std::string &text);
std::u16string &StringTrimRight(std::u16string &text);
// A copy of the C string without trailing blanks.
std::string StringTrimRight(const char *text);
std::u16string StringTrimRight(const char16_t *text);
// Removes every blank wherever it stands.
std::string &StringRemoveBlanks(std::string &text);

// The pieces between the delimiter characters, in order; empty pieces give no element.
std::vector<std::string> StringTokenize(const char *text, const char *delimiters);

// Well-formed UTF-8 to UTF-16; empty at the first ill-formed or cut-off sequence (lead bytes 0x80
// to 0xC1 or above 0xF4, bad continuation bytes, overlong forms, surrogates, above U+10FFFF).
std::u16string UTF8ToUTF16(const char *text, std::size_t length);
std::u16string UTF8ToUTF16(const std::string &text);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string UTF16ToUTF8(const std::u16string &text);

} // namespace qbase
