/*
 * Keeps only the two leading numbers of the kernel release that uname reports, so
 * "6.1.0-13-generic" becomes "6.1".
 */
#include "FBInfoGenerator.h"

#include <sys/utsname.h>

#include <regex>

namespace feedback {

std::string FBInfoGenerator::GetSystemVersion()
{
    utsname names{};
    if (uname(&names) != 0)
        return {};
    std::cmatch match;
    if (!std::regex_search(names.release, match, std::regex("^(\\d+)\\.(\\d+)")))
        return {};
    return match[1].str() + "." + match[2].str();
}

} // namespace feedback
