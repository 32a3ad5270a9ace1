#include "core/KivPostUpdateApplication.h"

#include "model/RemoveGamesModel.h"
#include "model/ReplaceQlibModel.h"
#include "model/RepositoryModel.h"
#include "model/VideoCardModel.h"
#include "util/PostUpdateOptionManager.h"

#include "AppIdentity.h"

#include <spdlog/spdlog.h>

namespace postupdate {

KivPostUpdateApplication::KivPostUpdateApplication(int &argc, char **argv)
    : QCoreApplication(argc, argv)
    , m_models(&KivPostUpdateApplication::createModel)
{}

void KivPostUpdateApplication::setApplicationNames()
{
    platform::setDefaultSettingsFormat();
    platform::setApplicationNames();
}

std::shared_ptr<Model> KivPostUpdateApplication::createModel(int id)
{
    switch (id) {
    case ReplaceQlibModel::kModelId:
        return std::make_shared<ReplaceQlibModel>();
    case RemoveGamesModel::kModelId:
        return std::make_shared<RemoveGamesModel>();
    case RepositoryModel::kModelId:
        return std::make_shared<RepositoryModel>();
    case VideoCardModel::kModelId:
        return std::make_shared<VideoCardModel>();
    default:
        return nullptr;
    }
}

bool KivPostUpdateApplication::startup(int argc)
{
    const PostUpdateOptionManager options;
    if (options.isSetReplaceQlibOption()) {
        SPDLOG_INFO("[rp] enter replace qlib files mode");
        if (const auto replace = ModelProvider::getModel<ReplaceQlibModel>())
            replace->handle();
        return true;
    }
    if (options.isSetUninstallAllGamesOption()) {
        SPDLOG_INFO("[rp] enter remove games mode");
        const auto remove = ModelProvider::getModel<RemoveGamesModel>();
        return !remove || remove->handle() != 0;
    }
    SPDLOG_INFO("[rp] unknown args:{}", argc);
    return true;
}

} // namespace postupdate
