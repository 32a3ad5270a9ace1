// The device identifier's rules over an adapter source: the primary adapter (the first whose
// description has no skip word and whose address is not a placeholder), the fallback list of every
// adapter's address, and the MD5 texts. No locks: callers serialise.
#pragma once

#include "NetworkAdapters.h"

#include <cstddef>
#include <string>

namespace deviceident {

constexpr std::size_t kDigestSize = 33; // 32 digits and a zero

// MD5 of `length` bytes as 32 uppercase hexadecimal digits and a zero, written into `digest`.
// When the crypto library cannot compute it (no memory, MD5 disabled), `digest` is the empty text
// and the result false.
bool md5Text(const char *data, std::size_t length, char (&digest)[kDigestSize]);

// The first six bytes of the adapter's address as twelve uppercase hexadecimal digits; missing
// bytes count as zero.
std::string addressText(const platform::NetworkAdapter &adapter);

// Whether the description holds "PPP", "TAP-Win32", "TAP-Windows", "BM Win32", "Virtual",
// "Bluetooth" or "VPN", ASCII letters compared without case.
bool hasSkipWord(const std::string &description);

struct AddressList
{
    std::size_t length = 0; // characters written, the zero excluded
    bool any = false;       // whether any address was written
};

// Every adapter's full address in list order, line-feed separated, into `buffer` of `size` bytes;
// adapters without an address add nothing. The walk stops at the first entry that does not fit
// with its separator and the terminating zero. The buffer is untouched when nothing is written.
AddressList writeAllAddresses(const platform::AdapterSource &source, char *buffer, std::size_t size);

class DeviceIdentifier
{
public:
    explicit DeviceIdentifier(const platform::AdapterSource &source);

    // The first qualifying adapter's address text, kept once found; empty while none qualifies.
    std::string primaryAddress();

    // The identifier in a malloc'ed text (the caller frees it); `digest` holds it afterwards.
    // The digest of the primary address, else of the fallback list; the empty text when its
    // working memory or the digest cannot be had. Null only when not even that can be allocated.
    char *newIdentifier(char (&digest)[kDigestSize]);

private:
    const platform::AdapterSource &m_source;
    std::string m_primary;
};

} // namespace deviceident
