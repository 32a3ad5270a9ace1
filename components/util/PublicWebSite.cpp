#include "PublicWebSite.h"

#include "EnvironmentTable.h"
#include "ServiceSettings.h"

#include <spdlog/spdlog.h>

namespace Util {

QString publicWebSite()
{
    QString error;
    const auto table = EnvironmentTable::fromDataFile(ServiceSettings::dataFile(), &error);
    if (!table) {
        SPDLOG_ERROR("no public web site in {}: {}", ServiceSettings::dataFilePath().toStdString(),
                     error.toStdString());
        return {};
    }
    return QStringLiteral("https://") + QString::fromStdString(table->publicWebSite.live);
}

} // namespace Util
