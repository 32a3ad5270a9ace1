// The game library model against the local platform server: its tables are filled by the web
// requests that fill them in the client, from scripted replies.
#pragma once

#include "ModelSessionReactions.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ServerModelTest.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class LibraryTest : public ServerModelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A setting of the client's store.
    static void setting(const QString &key, const QVariant &value);
    // The game's stored "game/<id>/GameInfo" record, from JSON members of an entry.
    void storeRecord(int gameId, const QByteArray &members);
    // The entry of a detail reply (members besides "app_id").
    bool fetchDetail(int gameId, const QByteArray &members);
    // The brief list of the player's library (a JSON list).
    bool fetchBrief(const QByteArray &list);
    // The package's own game of a single-game channel installation.
    bool fetchTourist(int gameId, const QByteArray &members);

    // Calls a request wrapper with a callback that records that it ran, and waits for it.
    template <class Call>
    bool awaitCallback(Call call)
    {
        bool done = false;
        call([&done](auto &&...) { done = true; });
        return waitUntil([&done] { return done; });
    }

    std::shared_ptr<MyGamesModel> games;
    std::shared_ptr<RepositoryModel> repository;
};
