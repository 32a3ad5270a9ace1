#include "encoding.h"

#include <openssl/evp.h>

#include <cctype>

namespace qbase {
namespace {

int HexValue(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isxdigit(byte))
        return -1;
    return std::isdigit(byte) ? byte - '0' : std::tolower(byte) - 'a' + 10;
}

bool IsBase64Character(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
           || c == '/';
}

} // namespace

bool Base64Encode(const std::string &bytes, std::string &out)
{
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length
        = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()),
                          reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
    text.resize(std::size_t(length));
    out = std::move(text);
    return true;
}

bool Base64Decode(const std::string &text, std::string &out)
{
    if (text.empty()) {
        out.clear();
        return true;
    }
    if (text.size() % 4 != 0)
        return false;
    std::size_t padding = 0;
    if (text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Character(text[i]))
            return false;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length
        = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(bytes.data()),
                          reinterpret_cast<const unsigned char *>(text.data()), int(text.size()));
    if (length < 0)
        return false;
    bytes.resize(std::size_t(length) - padding);
    out = std::move(bytes);
    return true;
}

std::string BinaryToHexString(const std::string &bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += kDigits[value >> 4];
        text += kDigits[value & 0x0F];
    }
    return text;
}

std::string HexStringToBinary(const std::string &text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes += char(high * 16 + low);
    }
    return bytes;
}

} // namespace qbase
