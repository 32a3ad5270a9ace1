// The records that the game library model's requests take and hand to their callbacks, the
// usage-event configuration, the download menu's game entry, the Driftwing server list, the
// main window's scene and the my-games area's stage.
#pragma once

#include "ConfigData.h"
#include "DistributionData.h"
#include "LibraryData.h"
#include "StartupData.h"
#include "StoreData.h"
#include "UserData.h"

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// The main window's scenes.
enum SceneType { SceneTypeStore = 0, SceneTypeGame = 1 };

// The stages of the game scene's my-games area; the library model's game-page stage holds one.
enum StackedType {
    StackedTypeEmpty = 0,        // no games
    StackedTypeNoLogin = 1,      // not signed in
    StackedTypeLoading = 2,      // the brief list is being fetched
    StackedTypeNetworkError = 3, // the brief list could not be fetched
    StackedTypeGame = 4,         // the game pages
};

} // namespace ui

namespace MyGames {

// A game's full download information.
struct DownloadGame
{
    struct Req
    {
        int gameId = 0;
        std::string versionCode;
        std::string grayScaleTags;
        std::string dlcs;
    };
    using Res = GameDownloadInfoData;
};

// The latest builds of several apps (also the request of getGameLastBuild).
struct GameBuildInfo
{
    struct Req
    {
        std::vector<std::string> appIds; // decimal texts
        std::string grayScaleTags;
        std::string dlcs;
    };
    struct Res
    {
        std::vector<GameLastBuildItem> builds;
    };
};

// The difference between the installed and a newer version of a game.
struct GameUpdateInfo
{
    struct Req
    {
        std::string gameId;
        std::string versionCode;
        std::string updateVersionCode;
        std::string grayScaleTags;
        std::string dlcs;
        std::string targetDlcs;
    };
    using Res = GameUpdateData;
};

struct NetworkProbConfig
{
    using Res = NetworkProbConfigData;
};

// All zero when the reply carried an error.
struct GameOwnership
{
    using Res = GameOwnershipData;
};

struct GameGoodsFree
{
    using Res = GameGoodsFreeGainData;
};

struct GameGoodsFreeInAppId
{
    struct Res
    {
    };
};

struct ServerInfo
{
    using Res = ServerInfoData;
};

// A title's text file: the reply body, empty or an error body when the fetch failed.
struct R418Version
{
    struct Res
    {
        std::string text;
    };
};
struct P731Version
{
    using Res = R418Version::Res;
};
struct P731EngineVersion
{
    using Res = R418Version::Res;
};

// Empty list and total 0 when the reply is an error.
struct Search
{
    using Res = SearchTopNData;
};

// A tool app's download information; displayName is the tool app's name.
struct DownloadToolApp
{
    struct Res
    {
        std::string displayName;
        std::string icon;
        GameDownloadInfoData info;
    };
};

// The first entry of the start-up check; on failure or an empty list the game may start.
struct StartupCheck
{
    using Res = StartupCheckItem;
};

struct QrCodeLogin
{
    struct Req
    {
        std::string appId; // the game's id at the account service
        std::string deviceId;
        std::string dstGameId;
    };
    struct Res
    {
        std::string uuid;
        int queryInterval = 0;
    };
};

struct QrCodeQuery
{
    struct Req
    {
        std::string appId;
        std::string uuid;
        std::string lastStatus; // decimal; empty before the first answer, then not sent
        int gameId = 0;
    };
    struct Res
    {
        int status = 0;
        std::string loginCode;
    };
};

struct SavedAccount
{
    using Res = ThirdPartyAccoutData;
};

struct DeleteAccount
{
    struct Req
    {
        int gameId = 0;
        std::string accountId;
    };
};

// The order's state is the last field: 1 and 2 end unpaid, 3 paid.
struct Order
{
    struct Res
    {
        int orderId = 0;
        int orderStatus = 0;
    };
};

// The record of reportDownload.
struct DownloadReport
{
    int appId = 0;
    std::string message; // UTF-8
    int code = 0;
    int downloadMode = 0;
    int scene = 0;
};

} // namespace MyGames

namespace Behavior {

// The analytics service's project configuration.
struct BehaviorConfig
{
    struct Res
    {
        std::string project_name;
        std::string project_secret;
        std::string telvane_auth_token;
        std::string telvane_auth_user;
        std::string telvane_url;
    };
};

} // namespace Behavior

// One game entry of the games strip, the more-games menu and the download menu.
struct GameItemInfo
{
    int gameId = -1;
    QString text1;
    QString text2;
    QString name;
    QString iconUrl;
};

// One server of the Driftwing title's list.
struct DriftwingServer
{
    QString zone_id;   // decimal
    QString zone_name;
    QString server_id; // decimal
    QString server_name;
    QString state;     // decimal
    // The section's other keys in file order: the per-network addresses and ports.
    std::vector<std::pair<QString, QString>> addresses;
};

// The Driftwing title's server list: the default line and the servers in file order.
struct DriftwingServerInfo
{
    QString defaultLine;
    std::vector<DriftwingServer> servers;
};

// What the pre-check before a start found; passed when nothing is stored or the result is 0.
struct GameRelateCheckResult
{
    bool passed = true;
    std::string msg;
    std::string link;
};

Q_DECLARE_METATYPE(ui::SceneType)
