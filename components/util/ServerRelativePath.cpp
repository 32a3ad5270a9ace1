#include "ServerRelativePath.h"

#include "ConfinedPath.h"

#include <spdlog/spdlog.h>

namespace Util {

std::optional<QString> confinedBelow(const QString &folder, const std::string &relative,
                                     const char *what)
{
    const std::size_t start = relative.find_first_not_of("/\\");
    const std::string name = start == std::string::npos ? std::string() : relative.substr(start);
    std::string reason;
    const auto joined = SafeJoinInside(folder.toStdString(), name, &reason);
    if (!joined) {
        SPDLOG_WARN("{} '{}' refused: {}", what, relative, reason);
        return std::nullopt;
    }
    return QString::fromStdString(*joined);
}

} // namespace Util
