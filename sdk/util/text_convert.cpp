// String, address and JSON helpers; conversions through iconv.
#include "text_convert.h"

#include "qlog.h"
#include "string_util.h"

#include <json/json.h>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace {

const char kTextConvertSource[] = "util\\text_convert";

const char *const kUtf16 =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";

const char *charsetOf(unsigned codePage)
{
    switch (codePage) {
    case kCodePageAnsi:
    case kCodePageUtf8:
        return "UTF-8";
    case kCodePageGbk:
        return "GBK";
    }
    throw std::system_error(EINVAL, std::generic_category(),
                            "code page " + std::to_string(codePage));
}

// How many input bytes a conversion skips at a sequence it cannot convert.
using SkipRule = std::size_t (*)(const char *input, std::size_t left);

std::size_t skipByte(const char *, std::size_t)
{
    return 1;
}

std::size_t skipUtf16Character(const char *input, std::size_t left)
{
    if (left >= 4) {
        char16_t units[2];
        std::memcpy(units, input, sizeof units);
        if (units[0] >= 0xD800 && units[0] < 0xDC00 && units[1] >= 0xDC00 && units[1] < 0xE000)
            return 4;
    }
    return left < 2 ? left : 2;
}

// Converts `size` bytes from `from` to `to`. Each sequence that cannot be converted (invalid in
// the input, missing in the output, or cut off at the end) becomes `replacement` in the output.
std::string convert(const char *to, const char *from, const char *input, std::size_t size,
                    const std::string &replacement, SkipRule skip)
{
    iconv_t descriptor = ::iconv_open(to, from);
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        throw std::system_error(errno, std::generic_category(), "iconv_open");
    std::unique_ptr<void, int (*)(iconv_t)> closer(descriptor, ::iconv_close);

    std::string output;
    char buffer[4096];
    char *in = const_cast<char *>(input);
    std::size_t inLeft = size;
    while (inLeft > 0) {
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(descriptor, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        output += replacement;
        const std::size_t step = errno == EINVAL ? inLeft : skip(in, inLeft);
        in += step;
        inLeft -= step;
    }
    return output;
}

std::u16string toWide(const std::string &text, const char *charset)
{
    if (text.empty())
        return {};
    const char16_t replacementCharacter = 0xFFFD;
    const std::string bytes =
        convert(kUtf16, charset, text.data(), text.size(),
                std::string(reinterpret_cast<const char *>(&replacementCharacter), 2), skipByte);
    std::u16string wide(bytes.size() / 2, u'\0');
    std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
    return wide;
}

std::string toNarrow(const std::u16string &text, const char *charset)
{
    if (text.empty())
        return {};
    return convert(charset, kUtf16, reinterpret_cast<const char *>(text.data()), text.size() * 2,
                   "?", skipUtf16Character);
}

template<typename String>
String trimCopy(const String &text)
{
    String copy = text;
    qbase::StringTrimRight(copy);
    qbase::StringTrimLeft(copy);
    return copy;
}

} // namespace

std::u16string Utf8ToWString(std::string text)
{
    return toWide(text, "UTF-8");
}

std::u16string MultiByteToWString(const std::string &text, unsigned codePage)
{
    return toWide(text, charsetOf(codePage));
}

std::string WStringToUtf8(std::u16string text)
{
    return qbase::UTF16ToUTF8(text);
}

std::string WStringToMultiByte(const std::u16string &text, unsigned codePage)
{
    const char *charset = charsetOf(codePage);
    // An unpaired surrogate becomes U+FFFD in UTF-8, as the system's conversion does.
    return codePage == kCodePageGbk ? toNarrow(text, charset) : qbase::UTF16ToUTF8(text);
}

std::string TrimCopy(const std::string &text)
{
    return trimCopy(text);
}

std::u16string TrimCopy(const std::u16string &text)
{
    return trimCopy(text);
}

std::string qbase::UrlEncode(const std::string &text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.'
            || byte == '~') {
            encoded += c;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0x0F];
        }
    }
    return encoded;
}

std::string GetUrlOrigin(const std::string &address)
{
    const std::size_t scheme = address.find("://");
    const std::size_t slash = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? address : address.substr(0, slash);
}

bool ParseJson(const std::string &text, Json::Value &value)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    if (!reader->parse(text.data(), text.data() + text.size(), &parsed, nullptr))
        return false;
    value = std::move(parsed);
    return true;
}

std::string JsonToString(const Json::Value &value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    builder["commentStyle"] = "None";
    return Json::writeString(builder, value) + '\n';
}

std::string JsonGetString(const Json::Value &object, const std::string &key)
{
    if (!object.isObject())
        return {};
    const Json::Value *member = object.find(key.data(), key.data() + key.size());
    return member && member->isString() ? member->asString() : std::string();
}

std::u16string GetAccountTypeIcon(unsigned type, bool ownChannel)
{
    switch (type) {
    case 1: return u"img/icon_mail.png";
    case 3: return u"img/icon_weibo.png";
    case 4: return u"img/icon_facebook.png";
    case 5: return u"img/icon_google.png";
    case 7: return u"img/icon_phone.png";
    case 9: return u"img/icon_wechat.png";
    case 10: return u"img/icon_qq.png";
    case 12: return u"img/icon_gamecenter.png";
    case 13: return u"img/icon_twitter.png";
    case 14: return u"img/icon_phone02.png";
    case 15: return u"img/icon_qelvo.png";
    case 17: return u"img/icon_qrcode.png";
    case 18: return u"img/icon_corvanet.png";
    }
    return ownChannel ? u"img/icon_default.png" : u"img/icon_default_avatar.png";
}

std::u16string GetScanAppIcon(int type)
{
    switch (type) {
    case 2: return u"img/icon_alipayScan.png";
    case 4: return u"img/icon_wechatScan.png";
    }
    qbase::LogPrint(6, kTextConvertSource, __LINE__, "invalid type [%d]", type);
    return {};
}

std::u16string GetPayMethodIcon(int type)
{
    switch (type) {
    case 1: return u"img/icon_alipay.png";
    case 2: return u"img/icon_wechatPay.png";
    }
    qbase::LogPrint(6, kTextConvertSource, __LINE__, "invalid type [%d]", type);
    return {};
}

Rect CalcAlignedPosition(const Rect &anchor, const Rect &window, int horizontalMode,
                         int verticalMode, int xOffset, int yOffset)
{
    const std::int32_t width = window.right - window.left;
    const std::int32_t height = window.bottom - window.top;
    const std::int32_t x = horizontalMode == 1   ? anchor.left
                           : horizontalMode == 2 ? (anchor.right + anchor.left) / 2 - width / 2
                                                 : anchor.right - width;
    const std::int32_t y = verticalMode == 1   ? anchor.top
                           : verticalMode == 2 ? (anchor.bottom + anchor.top) / 2 - height / 2
                                               : anchor.bottom - height;
    Rect placed;
    placed.left = x + xOffset;
    placed.top = y + yOffset;
    placed.right = placed.left + width;
    placed.bottom = placed.top + height;
    return placed;
}
