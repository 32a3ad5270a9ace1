#include "ClientUninstallProtection.h"

#include "MiscModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"

UninstallFolderGuard::Protection clientUninstallProtection()
{
    UninstallFolderGuard::Protection protection;
    if (const auto misc = ModelProvider::getModel<MiscModel>()) {
        for (const std::string &entry : misc->clientConfig().protected_install_paths)
            protection.protectedFolders.append(QString::fromStdString(entry));
    }
    if (const auto repo = ModelProvider::getModel<RepositoryModel>())
        protection.defaultGamePath = repo->defaultGamePath();
    return protection;
}
