// The web pages the login window opens that the form library does not name already: the help
// page and the game-box page ("tolv/link/..." settings of the configuration file).
#pragma once

#include <string>

namespace LoginLinks {

std::string HelpUrl();
std::string GameBoxUrl();

} // namespace LoginLinks
