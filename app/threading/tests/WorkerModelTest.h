// The fixture of the tests that run the worker thread's code against the local platform server:
// the registry holds the models of app/model and the upgrade model.
#pragma once

#include "ServerModelTest.h"
#include "UpgradeModel.h"

class WorkerModelTest : public ServerModelTest
{
protected:
    WorkerModelTest()
    {
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == UpgradeModel::kModelId)
                return std::make_shared<UpgradeModel>();
            return createAppModel(id);
        };
    }
};
