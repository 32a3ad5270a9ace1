#include "GameStateViewTest.h"

#include "FSM.h"
#include "GameStateResources.h"
#include "KivGameStateWidget.h"
#include "MyGameDialogResources.h"
#include "StateButtonTimings.h"
#include "StateClock.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QCoreApplication>

void GameStateViewTest::SetUpTestSuite()
{
    DialogTest::SetUpTestSuite();
    initMyGameDialogResources();
    initGameStateResources();
}

GameStateViewTest::GameStateViewTest()
{
    fsm::StateClock::setSource([this] { return now * 1000; });
    fsm::StateButtonTimings::current() = {};
    fsm::StateButtonTimings::current().clickDelayMs = 1;
    fsm::StateButtonTimings::current().untrackedStartMs = 1;
}

GameStateViewTest::~GameStateViewTest()
{
    fsm::StateClock::setSource({});
    fsm::StateButtonTimings::current() = {};
}

std::shared_ptr<MyGamesModel> GameStateViewTest::games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<RepositoryModel> GameStateViewTest::repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

void GameStateViewTest::install(int gameId)
{
    repository()->setVersionCode(gameId, QStringLiteral("1.0.0"));
}

void GameStateViewTest::storeEntry(int gameId, const QString &fieldsJson)
{
    repository()->setGameInfo(
        gameId, QStringLiteral("{\"app_id\": %1%2%3}")
                    .arg(gameId)
                    .arg(fieldsJson.isEmpty() ? QString() : QStringLiteral(", "), fieldsJson));
}

void GameStateViewTest::feed(fsm::FSM &machine, std::initializer_list<StateInput> inputs)
{
    for (const StateInput &input : inputs)
        std::visit([&machine](auto value) { machine.Advance(value); }, input);
}

void GameStateViewTest::settle()
{
    QCoreApplication::processEvents();
}

std::unique_ptr<KivGameStateWidget> GameStateViewTest::makeWidget(int gameId)
{
    auto widget = std::make_unique<KivGameStateWidget>(
        nullptr, ViewParams{{QStringLiteral("gameId"), QString::number(gameId)}});
    settle();
    return widget;
}
