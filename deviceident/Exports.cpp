// The five exports of libDeviceIdent.so over the machine's adapter list.
#include "DeviceIdent.h"
#include "DeviceIdentifier.h"

#include <cstring>

namespace {

char g_digest[deviceident::kDigestSize];

deviceident::DeviceIdentifier &machineIdentifier()
{
    static const platform::LinuxAdapterSource source;
    static deviceident::DeviceIdentifier identifier(source);
    return identifier;
}

} // namespace

extern "C" {

char *vsk_get_udid(void)
{
    return machineIdentifier().newIdentifier(g_digest);
}

const char *Udid(void)
{
    return "udid";
}

const char *Vsk_MDString(const char *text)
{
    if (!text)
        text = ""; // no text digests as the empty one
    deviceident::md5Text(text, std::strlen(text), g_digest);
    return g_digest;
}

int pdid(int value)
{
    return value;
}

int qdid(int value)
{
    return value;
}
}
