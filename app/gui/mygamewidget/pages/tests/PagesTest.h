// The fixture of the game page tests: the panels' fixture (real models, settings store and home
// per case, the local platform server, the test main window) with the state button's art, the
// pages' and the state button's shortened durations, a fake clock, the web engine's context (for
// the pages' web views and the purchase dialog), and helpers for the game scene, the ownership
// and goods replies and installed games.
#pragma once

#include "PanelsTest.h"
#include "QtPrinters.h"

#include "StartRequests.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>

// The application's start requests as a start link or the command line leaves them.
class PageStartRequests : public StartRequests
{
public:
    int autoRunGameId() const override { return autoRun; }
    void setAutoRunGameId(int gameId) override { autoRun = gameId; }
    int targetAppId() const override { return target; }
    void setTargetAppId(int gameId) override { target = gameId; }
    int startupGameId() const override { return startup; }
    void resetStartupGameId() override { startup = 0; }

    int autoRun = 0;
    int target = 0;
    int startup = 0;
};

class PagesTest : public PanelsTest
{
public:
    // The pictures' page size.
    static constexpr int kPageWidth = 1280;
    static constexpr int kPageHeight = 720;
    // The web API's ownership and goods routes.
    static constexpr char kOwnershipRoute[] = "/app/v1/game_store/app_content_goods/ownership";
    static constexpr char kFreeGoodsRoute[] = "/app/v1/game_store/app_content_goods/free_gain";
    static constexpr char kTrialGoodsRoute[] = "/app/v1/game_store/app_content_goods/free_trial";

    static void SetUpTestSuite();

protected:
    explicit PagesTest(std::map<int, std::shared_ptr<Model>> doubles = {})
        : PanelsTest(std::move(doubles))
    {}
    void SetUp() override;
    void TearDown() override;

    // The main window shows its game scene (the pages' whenShow runs only there).
    static void enterGameScene();
    static void enterStoreScene();

    // Makes the next `count` replies of `path` a web API envelope with that code and message;
    // `data` only with code 200.
    void scriptReply(const QByteArray &method, const QByteArray &path, int code,
                     const QJsonObject &data = {}, const QString &message = {}, int count = 1);
    // The next ownership reply: nothing owned, free or on trial, but for `members`.
    void scriptOwnership(const QJsonObject &members, int goodsId = 4201);
    // A "free_trial" member, in seconds since the epoch.
    static QJsonObject trialWindow(int begin, int end);
    // The next free-goods or trial-goods reply with that code (and, for a refusal, the message).
    void scriptFreeGoods(int code, const QString &message = {});
    void scriptTrialGoods(int code, const QString &message = {});
    // The game counts as installed: a version in the store and files in its install folder.
    static void installGame(int gameId);
    // The requests the server received of that web API path (query ignored).
    int requestCount(const QByteArray &path);

    // "Now" of the pages and the state button, in seconds since the epoch.
    qint64 now = 1'700'000'000;
    // Installed for the pages and their state buttons.
    std::shared_ptr<PageStartRequests> startRequests = std::make_shared<PageStartRequests>();
};
