// The state button over the local platform server: its web API answers the download, build and
// error roads, and every request is recorded.
#pragma once

#include "GameStateViewTest.h"

#include "DevServer.h"

#include <QByteArray>

#include <functional>

namespace fsm {
class FSM;
}

class ServerStateTest : public GameStateViewTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop until `done` holds; false only against a hang.
    static bool waitUntil(const std::function<bool()> &done);
    static DevServer::Reply apiReply(const QByteArray &data);
    static bool isIn(const fsm::FSM &machine, int index);
    // A file of one byte, with the folders on its way.
    static void writeFile(const QString &path);

    // The library records these latest builds (a JSON list of build records).
    void recordLastBuilds(const QByteArray &apps);
    // The library keeps this full download information of the game (its "data" record).
    void recordDownloadInfo(int gameId, const QByteArray &info);

    static constexpr const char *kLastBuildPath = "/app/v1/file_distribution/latest_build";
    DevServer server;
};
