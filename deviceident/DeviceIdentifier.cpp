#include "DeviceIdentifier.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace deviceident {
namespace {

constexpr std::size_t kWorkBuffer = 1024;

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string asciiLowered(std::string text)
{
    for (char &c : text)
        c = asciiLower(c);
    return text;
}

const char kHexDigits[] = "0123456789ABCDEF";

} // namespace

bool md5Text(const char *data, std::size_t length, char (&digest)[kDigestSize])
{
    unsigned char bytes[EVP_MAX_MD_SIZE] = {};
    unsigned int size = 0;
    if (!EVP_Digest(data, length, bytes, &size, EVP_md5(), nullptr) || size != 16) {
        digest[0] = '\0';
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        digest[2 * i] = kHexDigits[bytes[i] >> 4];
        digest[2 * i + 1] = kHexDigits[bytes[i] & 0x0F];
    }
    digest[32] = '\0';
    return true;
}

std::string addressText(const platform::NetworkAdapter &adapter)
{
    std::string text;
    for (std::size_t i = 0; i < 6; ++i) {
        const unsigned char byte = i < adapter.address.size() ? adapter.address[i] : 0;
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0F];
    }
    return text;
}

bool hasSkipWord(const std::string &description)
{
    static const char *const kSkipWords[]
        = {"PPP", "TAP-Win32", "TAP-Windows", "BM Win32", "Virtual", "Bluetooth", "VPN"};
    const std::string lowered = asciiLowered(description);
    for (const char *word : kSkipWords) {
        if (lowered.find(asciiLowered(word)) != std::string::npos)
            return true;
    }
    return false;
}

AddressList writeAllAddresses(const platform::AdapterSource &source, char *buffer, std::size_t size)
{
    AddressList list;
    for (const platform::NetworkAdapter &adapter : source.adapters()) {
        if (adapter.address.empty())
            continue;
        const std::size_t needed = (list.any ? 1 : 0) + 2 * adapter.address.size() + 1;
        if (size - list.length < needed)
            break;
        if (list.any)
            buffer[list.length++] = '\n';
        for (const unsigned char byte : adapter.address) {
            buffer[list.length++] = kHexDigits[byte >> 4];
            buffer[list.length++] = kHexDigits[byte & 0x0F];
        }
        list.any = true;
    }
    if (list.any)
        buffer[list.length] = '\0';
    return list;
}

DeviceIdentifier::DeviceIdentifier(const platform::AdapterSource &source)
    : m_source(source)
{}

std::string DeviceIdentifier::primaryAddress()
{
    if (!m_primary.empty())
        return m_primary;
    for (const platform::NetworkAdapter &adapter : m_source.adapters()) {
        if (hasSkipWord(adapter.description))
            continue;
        const std::string text = addressText(adapter);
        if (text == "000000000000" || text == "005345000000")
            continue;
        m_primary = text;
        return text;
    }
    return {};
}

char *DeviceIdentifier::newIdentifier(char (&digest)[kDigestSize])
{
    std::string identifier;
    if (char *work = static_cast<char *>(std::calloc(kWorkBuffer, 1))) {
        writeAllAddresses(m_source, work, kWorkBuffer);
        const std::string primary = primaryAddress();
        if (!primary.empty()) {
            std::memset(work, 0, kWorkBuffer);
            std::memcpy(work, primary.data(), primary.size());
        }
        md5Text(work, std::strlen(work), digest);
        identifier = digest;
        std::free(work);
    }
    char *result = static_cast<char *>(std::malloc(identifier.size() + 1));
    if (result)
        std::memcpy(result, identifier.c_str(), identifier.size() + 1);
    return result;
}

} // namespace deviceident
