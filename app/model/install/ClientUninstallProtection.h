// What the client's settings add to the rule of removable install folders: the client
// configuration's protected install paths and the store's default game path.
#pragma once

#include "UninstallFolderGuard.h"

UninstallFolderGuard::Protection clientUninstallProtection();
