/*
 * Formats, replaces, trims and splits strings and converts between UTF-8 and UTF-16. The narrow
 * and UTF-16 overloads share templates for replacing and trimming, and both StringPrintf forms go
 * through StringAppendV. Trimming and replacing change the caller's string in place, except for
 * the overloads that take a plain pointer and return a copy. The functions keep no state between
 * calls.
 */
#include "string_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qbase {
namespace {

// Counts the terminating zero too, so the longest text is one character less than 32 MiB.
constexpr std::size_t kLargestFormatted = 32 * 1024 * 1024;

template<typename C>
bool IsBlank(C c)
{
    // Blank are the space and codes 0 to 29, which include tab, LF and CR; 30 and 31 count as
    // text. Bytes from 0x80 up are never blank, whether char is signed or not, so UTF-8 sequences
    // stay whole.
    return c == C(32) || (c >= C(0) && c < C(30));
}

template<typename String>
int ReplaceAll(const String &search, const String &replacement, String &subject)
{
    // An empty search text matches at every position, and the loop would not end.
    if (search.empty())
        return 0;
    int count = 0;
    // The search resumes behind the inserted text, so replacing "a" with "aa" ends and counts each
    // original match once.
    for (std::size_t at = subject.find(search); at != String::npos;
         at = subject.find(search, at + replacement.size())) {
        subject.replace(at, search.size(), replacement);
        ++count;
    }
    return count;
}

template<typename String>
String &TrimLeft(String &text)
{
    text.erase(text.begin(),
               std::find_if_not(text.begin(), text.end(), IsBlank<typename String::value_type>));
    return text;
}

template<typename String>
String &TrimRight(String &text)
{
    // base() of the reverse iterator points just behind the last character kept. In an all-blank
    // text that is the beginning, so everything is erased.
    text.erase(
        std::find_if_not(text.rbegin(), text.rend(), IsBlank<typename String::value_type>).base(),
        text.end());
    return text;
}

} // namespace

void StringAppendV(const char *format, va_list args, std::string &output)
{
    char stack[1024];
    va_list copy;
    // Formatting may need two passes, and each uses up its list, so each gets its own copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(stack, sizeof stack, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    // 1,023 characters still fit beside the terminating zero; 1,024 need the heap.
    if (std::size_t(length) < sizeof stack) {
        output.append(stack, std::size_t(length));
        return;
    }
    if (std::size_t(length) + 1 > kLargestFormatted)
        return;
    std::string heap(std::size_t(length) + 1, '\0');
    va_copy(copy, args);
    const int again = std::vsnprintf(heap.data(), heap.size(), format, copy);
    va_end(copy);
    // Appended only if the second pass gives the length measured by the first; otherwise the
    // output stays as it was.
    if (again == length)
        output.append(heap.data(), std::size_t(length));
}

std::string StringPrintf(const char *format, ...)
{
    std::string output;
    va_list args;
    va_start(args, format);
    StringAppendV(format, args, output);
    va_end(args);
    return output;
}

const std::string &StringPrintf(std::string &output, const char *format, ...)
{
    // Cleared before formatting, so no argument may point into `output` itself.
    output.clear();
    va_list args;
    va_start(args, format);
    StringAppendV(format, args, output);
    va_end(args);
    return output;
}

int StringReplaceAll(const std::string &search, const std::string &replacement,
                     std::string &subject)
{
    return ReplaceAll(search, replacement, subject);
}

int StringReplaceAll(const std::u16string &search, const std::u16string &replacement,
                     std::u16string &subject)
{
    return ReplaceAll(search, replacement, subject);
}

std::string &StringTrimLeft(std::string &text)
{
    return TrimLeft(text);
}

std::u16string &StringTrimLeft(std::u16string &text)
{
    return TrimLeft(text);
}

std::string &StringTrimRight(std::string &text)
{
    return TrimRight(text);
}

std::u16string &StringTrimRight(std::u16string &text)
{
    return TrimRight(text);
}

std::string StringTrimRight(const char *text)
{
    // A null pointer is treated as an empty text.
    std::string copy(text ? text : "");
    return TrimRight(copy);
}

std::u16string StringTrimRight(const char16_t *text)
{
    std::u16string copy(text ? text : u"");
    return TrimRight(copy);
}

std::string &StringRemoveBlanks(std::string &text)
{
    // Removes blanks inside the text as well as at its ends.
    text.erase(std::remove_if(text.begin(), text.end(), IsBlank<char>), text.end());
    return text;
}

std::vector<std::string> StringTokenize(const char *text, const char *delimiters)
{
    std::vector<std::string> pieces;
    if (!text || !delimiters)
        return pieces;
    const std::string all(text);
    // Runs of delimiters count as one and empty pieces are never returned: "a,,b," split at ","
    // gives "a" and "b".
    std::size_t start = all.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const std::size_t end = all.find_first_of(delimiters, start);
        // For the last piece `end` is npos; substr stops at the end of the text, and the next
        // search from npos finds nothing, which ends the loop.
        pieces.push_back(all.substr(start, end - start));
        start = all.find_first_not_of(delimiters, end);
    }
    return pieces;
}

// Strict: one malformed sequence makes the whole result empty. Empty input gives the same result,
// so a caller that must tell them apart has to check the length.
std::u16string UTF8ToUTF16(const char *text, std::size_t length)
{
    std::u16string output;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text);
    std::size_t at = 0;
    while (at < length) {
        const unsigned char lead = bytes[at];
        std::size_t count = 0;
        char32_t code = 0;
        // The smallest code point that needs this many bytes, used below to reject overlong forms.
        char32_t lowest = 0;
        if (lead < 0x80) {
            output += char16_t(lead);
            ++at;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1, code = lead & 0x1F, lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2, code = lead & 0x0F, lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3, code = lead & 0x07, lowest = 0x10000;
        } else {
            return {};
        }
        // The lead byte and its `count` followers must all lie within the text: E2 82 at the very
        // end has 2 bytes left and needs 3.
        if (length - at <= count)
            return {};
        for (std::size_t i = 1; i <= count; ++i) {
            const unsigned char next = bytes[at + i];
            if ((next & 0xC0) != 0x80)
                return {};
            code = (code << 6) | (next & 0x3F);
        }
        // Rejects overlong forms (E0 80 80), values beyond Unicode (F4 90 80 80) and encoded
        // surrogates (ED A0 80).
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        // Splits into a surrogate pair: U+1F600 becomes 0xF600, whose upper bits 0x3D give D83D
        // and lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            output += char16_t(0xD800 + (code >> 10));
            output += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            output += char16_t(code);
        }
        at += count + 1;
    }
    return output;
}

std::u16string UTF8ToUTF16(const std::string &text)
{
    return UTF8ToUTF16(text.data(), text.size());
}

// Unlike the opposite direction this never gives up: a surrogate without its partner becomes
// U+FFFD and the rest is still converted.
std::string UTF16ToUTF8(const std::u16string &text)
{
    std::string output;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            // Takes the low surrogate as well by advancing i, so the loop doesn't see it again.
            // D83D DE00 gives back U+1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            output += char(code);
        } else if (code < 0x800) {
            // Two bytes carry 5 + 6 bits: U+00E9 becomes C3 A9.
            output += char(0xC0 | (code >> 6));
            output += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
            output += char(0xE0 | (code >> 12));
            output += char(0x80 | ((code >> 6) & 0x3F));
            output += char(0x80 | (code & 0x3F));
        } else {
            output += char(0xF0 | (code >> 18));
            output += char(0x80 | ((code >> 12) & 0x3F));
            output += char(0x80 | ((code >> 6) & 0x3F));
            output += char(0x80 | (code & 0x3F));
        }
    }
    return output;
}

} // namespace qbase
