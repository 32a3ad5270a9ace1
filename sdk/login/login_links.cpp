#include "login_links.h"

#include "tolv_config.h"

namespace LoginLinks {

std::string HelpUrl()
{
    return TolvConfig::Value("tolv/link/help");
}

std::string GameBoxUrl()
{
    return TolvConfig::Value("tolv/link/gameBox");
}

} // namespace LoginLinks
