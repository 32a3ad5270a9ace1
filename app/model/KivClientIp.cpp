#include "KivClientIp.h"

#include "RegTool.h"

QString getKivClientIp()
{
    return RegTool::readRegString(
        platform::RegistryHive::LocalMachine, QStringLiteral("KIV_CLIENT_IP"),
        QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"), false);
}
