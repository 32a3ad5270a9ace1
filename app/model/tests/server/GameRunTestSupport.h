// Shared pieces of the game start and watch tests: the models, stand-in game copies with their
// scripts and records, and the usage events at the local server's analytics sink (which the
// account fixture lets through), with the account SDK stand-in for the games' tickets.
#pragma once

#include "AccountTest.h"

#include "BehaviorModel.h"
#include "GameStateModel.h"
#include "IpcModel.h"

#include <QJsonObject>
#include <QProcessEnvironment>

#include <vector>

class GameRunTest : public AccountTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Places a copy of the stand-in game at `relative` inside the sandbox, with `script` beside
    // it (none when empty), and returns its absolute path.
    QString placeGame(const QString &relative, const QByteArray &script = {});
    // The first `count` record lines of a copy, once they are there (empty after the guard).
    std::vector<QJsonObject> records(const QString &program, int count);
    // Sets the game's install folder and start path so that it starts `program`.
    void installGame(int gameId, const QString &program);
    // The usage events named `event` posted for `gameId`, once `count` of them have arrived.
    std::vector<QJsonObject> startEvents(const char *event, int gameId, int count);

    QProcessEnvironment baseEnvironment = QProcessEnvironment::systemEnvironment();
    bool avx = true;
    std::shared_ptr<GameStateModel> gameState;
    std::shared_ptr<IpcModel> ipc;
    std::shared_ptr<BehaviorModel> behavior;
};
