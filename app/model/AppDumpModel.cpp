#include "AppDumpModel.h"

#include "ModelProvider.h"
#include "UserSessionModel.h"

void AppDumpModel::init()
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigUserInfoUpdated, this,
                &AppDumpModel::onUserInfoUpdated);
}

void AppDumpModel::onUserInfoUpdated()
{
    // The crash-report metadata follows the signed-in user once the adapter exists.
}
