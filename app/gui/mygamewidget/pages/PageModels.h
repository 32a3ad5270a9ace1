// The game library model of the current registry, as the pages reach it; the repository model
// comes through RepositoryModel.h's repository().
#pragma once

#include "ModelProvider.h"
#include "MyGamesModel.h"

inline std::shared_ptr<MyGamesModel> myGames()
{
    return ModelProvider::getModel<MyGamesModel>();
}
