// The panels' fixture: the dialog fixture beside the local platform server (web API role), with
// game records fetched from its catalogue or scripted per test, and the panel placed on the test
// main window as a page would place it.
#pragma once

#include "DevServer.h"
#include "MainWindow.h"
#include "ServedDialogTest.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>

class MyGamesModel;
class QWidget;

class PanelTest : public ServedDialogTest
{
public:
    // How long a test waits for an event.
    static constexpr int kWaitMs = 30000;

    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Fetches the game's record from the catalogue into MyGamesModel; false when it fails.
    bool fetchGame(int gameId);
    // The catalogue's entry of the game, its addresses moved to this server.
    QJsonObject catalogueEntry(int gameId);
    // Fetches the catalogue's entry of `gameId` with the top-level `members` replaced.
    bool fetchVariant(int gameId, const QJsonObject &members);
    // Makes the next `count` replies of `path` a web API envelope with `data`.
    void scriptData(const QByteArray &path, const QJsonObject &data, int count = 1);
    // Places the widget on the main window at `position` with the size its page's layout would
    // give it, and shows it.
    void place(QWidget *panel, const QSize &size, const QPoint &position = {60, 120});
    // Requests a panel made before are answered once one of the test's own comes back.
    void roundTrip();
    // Waits until the server answered a request of /static/`path`.
    bool served(const QString &path);
    // A PNG of one colour.
    static QByteArray png(const QColor &colour, const QSize &size = {960, 320});
    // The next request of /static/`path` gets that picture, held at `gate` when one is named.
    void scriptPicture(const QString &path, const QColor &colour, const QString &gate = {});
    // The next request of /static/`path` gets 404, held at `gate` when one is named.
    void scriptMissing(const QString &path, const QString &gate = {});
    // The names of the usage events the analytics sink received, in order (the analytics
    // configuration is fetched first by enableUsageEvents).
    void enableUsageEvents();
    QList<QJsonObject> usageEvents();
    // The picture of the panel over the main window, as a player sees it.
    ::testing::AssertionResult shot(QWidget *panel, const QString &name);
    // This server's address of a file under /static/ (scripted records are not rewritten).
    static QString staticUrl(const QString &path);

    MainWindow *main = nullptr;
    std::shared_ptr<MyGamesModel> games;
};
