// String, address and JSON helpers of the library, the image names of account types and payment
// methods, and window placement.
//
// Wide strings are UTF-16 (std::u16string); narrow strings are UTF-8 unless a code page is given.
// The code pages are the Windows numbers the callers pass: 65001 (UTF-8), 0 (the thread's ANSI
// code page, which is UTF-8 here) and 936 (simplified Chinese, GBK). Bytes that are not valid in
// the code page become U+FFFD; characters the code page lacks become "?". Any other code page
// raises std::system_error (EINVAL), as the callers never pass one.
#pragma once

#include <cstdint>
#include <string>

namespace Json {
class Value;
}

constexpr unsigned kCodePageAnsi = 0;
constexpr unsigned kCodePageGbk = 936;
constexpr unsigned kCodePageUtf8 = 65001;

std::u16string Utf8ToWString(std::string text);
std::u16string MultiByteToWString(const std::string &text, unsigned codePage);
std::string WStringToUtf8(std::u16string text);
std::string WStringToMultiByte(const std::u16string &text, unsigned codePage);

// Without leading and trailing blanks (codes below 30 and 32; bytes of 128 and above never are).
std::string TrimCopy(const std::string &text);
std::u16string TrimCopy(const std::u16string &text);

namespace qbase {
// Percent-encoding of a query or form value: letters, digits and "-_.~" stay, a space becomes
// "+", every other byte "%XX" (upper-case digits).
std::string UrlEncode(const std::string &text);
} // namespace qbase

// The scheme and host part: the text before the first "/" after "://" (the whole address when
// there is none).
std::string GetUrlOrigin(const std::string &address);

// True when the text is valid JSON (comments allowed); `value` is then the document.
bool ParseJson(const std::string &text, Json::Value &value);
// The compact form, members in key order, UTF-8 kept, followed by a line feed.
std::string JsonToString(const Json::Value &value);
// The member's text when `object` is an object whose member `key` is a string; else empty.
std::string JsonGetString(const Json::Value &object, const std::string &key);

// Skin image names; an unlisted scan or pay type is logged and gives an empty name.
std::u16string GetAccountTypeIcon(unsigned type, bool ownChannel);
std::u16string GetScanAppIcon(int type);
std::u16string GetPayMethodIcon(int type);

struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const Rect &other) const
    {
        return left == other.left && top == other.top && right == other.right
               && bottom == other.bottom;
    }
};

// Where a window of `window`'s size goes against `anchor`: mode 1 aligns the left (top) edges,
// 2 centres, any other the right (bottom) edges; then the offsets are added.
Rect CalcAlignedPosition(const Rect &anchor, const Rect &window, int horizontalMode,
                         int verticalMode, int xOffset, int yOffset);
