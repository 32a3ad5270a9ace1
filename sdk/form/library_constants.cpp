#include "library_constants.h"

#include "tolv_bridge_browser.h"
#include "tolv_bridge_helper.h"
#include "tolv_config.h"

#include <QString>

namespace TolvConstants {

std::string FindPasswordUrl()
{
    return TolvConfig::Value("tolv/link/findPassword");
}

std::string RegisterUrl()
{
    return TolvConfig::Value("tolv/link/register");
}

std::string GamePortalUrl()
{
    return TolvConfig::Value("tolv/link/gamePortal");
}

std::string AccountServiceUrl()
{
    return TolvConfig::Value("tolv/link/accountService");
}

std::array<std::string, 3> MailDomainSuffixes()
{
    return {TolvConfig::Value("tolv/mail/suffix1"), TolvConfig::Value("tolv/mail/suffix2"),
            TolvConfig::Value("tolv/mail/suffix3")};
}

std::string HelperBridgeScript()
{
    return std::string(reinterpret_cast<const char *>(tolv_bridge_helper), tolv_bridge_helper_size);
}

std::u16string BrowserBridgeScript()
{
    return QString::fromUtf8(reinterpret_cast<const char *>(tolv_bridge_browser),
                             int(tolv_bridge_browser_size))
        .toStdU16String();
}

} // namespace TolvConstants
