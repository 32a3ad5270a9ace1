// The machine-wide environment value "KIV_CLIENT_IP", which the machine's administrator sets
// for the E93 device check.
#pragma once

#include <QString>

// The value under HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager\Environment;
// empty when it is absent or cannot be read.
QString getKivClientIp();
