// The fixture of the panel tests: the client's real models over a fresh home and settings store
// per case, the local platform server (web API and web pages) with game records fetched from its
// catalogue or scripted per test, the test main window, the panels' art and shortened durations.
#pragma once

#include "DevServer.h"
#include "MainWindow.h"
#include "ServedDialogTest.h"
#include "TestWebEngine.h"
#include "ViewParams.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>

#include <map>
#include <memory>

class MyGamesModel;
class RepositoryModel;

class PanelsTest : public ServedDialogTest
{
public:
    // How long a test waits for an event; the bound is only against a hang.
    static constexpr int kWaitMs = 30000;

    static void SetUpTestSuite();

protected:
    // `doubles` stand in for the real models of their ids.
    explicit PanelsTest(std::map<int, std::shared_ptr<Model>> doubles = {})
        : ServedDialogTest(std::move(doubles))
    {}
    void SetUp() override;
    void TearDown() override;

    // Starts the web engine for the case's web views (a second start changes nothing); it stops
    // after the client has closed.
    void startWebEngine();

    static std::shared_ptr<MyGamesModel> games();
    static std::shared_ptr<RepositoryModel> repository();
    // Signs in and fetches the game's detail record from the local server's catalogue.
    static void fetchRecord(int gameId);
    // Fetches the game's record from the catalogue, its addresses moved to this server, into
    // MyGamesModel; false when it fails.
    bool fetchGame(int gameId);
    // The catalogue's entry of the game, its addresses moved to this server.
    QJsonObject catalogueEntry(int gameId);
    // Fetches the catalogue's entry of `gameId` with the top-level `members` replaced.
    bool fetchVariant(int gameId, const QJsonObject &members);
    // Fetches the catalogue's entry of `sourceId` as the record of `gameId`, with `members`.
    bool fetchCopy(int gameId, int sourceId, const QJsonObject &members = {});
    // Makes the next `count` replies of `path` a web API envelope with `data`.
    void scriptData(const QByteArray &path, const QJsonObject &data, int count = 1);
    // The game's record with these background addresses, fetched through a real request; false
    // when it fails.
    bool recordBackground(int gameId, const QString &name, const QString &image,
                          const QString &video);
    // The next request of /static/`path` gets `body` (with `status`, held at `gate` when named).
    void serveStatic(const QString &path, const QByteArray &body, int status = 200,
                     const QString &gate = {});
    // How many requests of /static/`path` the server received.
    int staticRequests(const QString &path);
    // Places the widget on the main window at `position` with the size its page's layout would
    // give it, and shows it.
    void place(QWidget *panel, const QSize &size, const QPoint &position = {60, 120});
    // Requests a panel made before are answered once one of the test's own comes back.
    void roundTrip();
    // Waits until the server answered a request of /static/`path`.
    bool served(const QString &path);
    // Waits until the server answered a request of `path`.
    bool answered(const QByteArray &path);
    // A PNG of one colour.
    static QByteArray png(const QColor &colour, const QSize &size = {960, 320});
    // The next request of /static/`path` gets that picture, held at `gate` when one is named.
    void scriptPicture(const QString &path, const QColor &colour, const QString &gate = {});
    // The next request of /static/`path` gets 404, held at `gate` when one is named.
    void scriptMissing(const QString &path, const QString &gate = {});
    // The picture of the panel over the main window, as a player sees it.
    ::testing::AssertionResult shot(QWidget *panel, const QString &name);
    // This server's address of a file under /static/ (scripted records are not rewritten).
    static QString staticUrl(const QString &path);
    // A raw value of the settings store.
    static void setting(const QString &key, const QVariant &value);
    static QVariant settingValue(const QString &key);
    static bool hasSetting(const QString &key);
    static ViewParams paramsOf(int gameId);
    // An install folder of the Driftwing title (game 43) with its bin folder; returns the folder.
    static QString installDriftwing();
    // A shown dark page over the main window, as the game page lies under its panels.
    static std::unique_ptr<QWidget> darkHost();

    QTemporaryDir sandbox;
    MainWindow *main = nullptr;

private:
    // Asks MyGamesModel for the game's record and waits for the answer; false when it failed.
    static bool requestRecord(int gameId);

    std::unique_ptr<TestWebEngine> m_webEngine;
};
