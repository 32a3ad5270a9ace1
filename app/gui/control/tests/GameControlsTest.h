// What the game-control tests share: a fresh home with its own settings store, the client's real
// models, the application style sheet and the zh_Hans catalogue loaded as the client loads them.
#pragma once

#include "ModelProvider.h"
#include "SandboxHome.h"

#include <QString>

#include <memory>

class MyGamesModel;
class RepositoryModel;
class UserSessionModel;

class GameControlsTest : public SandboxHomeTest
{
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Saves a sign-in record and loads it into the session.
    void signIn();

    std::unique_ptr<ModelProvider> registry;
    std::shared_ptr<RepositoryModel> repository;
    std::shared_ptr<MyGamesModel> games;
    std::shared_ptr<UserSessionModel> session;
};
