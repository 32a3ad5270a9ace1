#include "ClientModels.h"

#include "AppModels.h"
#include "UpgradeModel.h"

std::shared_ptr<Model> createClientModel(int id)
{
    // The worker thread's upgrade model; the rest are the models of app/model and app/game.
    if (id == UpgradeModel::kModelId)
        return std::make_shared<UpgradeModel>();
    return createAppModel(id);
}
