#include "AppIdentity.h"

#include <QCoreApplication>
#include <QSettings>

namespace platform {

void setDefaultSettingsFormat()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

void setApplicationNames()
{
    QCoreApplication::setApplicationName(kApplicationName);
    QCoreApplication::setOrganizationDomain(kOrganizationDomain);
    QCoreApplication::setOrganizationName(kOrganizationName);
}

} // namespace platform
