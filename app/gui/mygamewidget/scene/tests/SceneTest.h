// The fixture of the game scene's tests: the client's real models over a fresh home and settings
// store per case, the local platform server (web API and web pages), the test main window, the
// scene's art and shortened durations.
#pragma once

#include "ServedDialogTest.h"
#include "TestWebEngine.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class MainWindow;
class MyGamesModel;
class RepositoryModel;
class QCefView;
class QColor;
class QWidget;

class SceneTest : public ServedDialogTest
{
public:
    // How long a test waits for an event; the bound is only against a hang.
    static constexpr int kWaitMs = 30000;

    static void SetUpTestSuite();

    // The client's models the scene's tests drive.
    static std::shared_ptr<MyGamesModel> games();
    static std::shared_ptr<RepositoryModel> repository();

protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the next `count` replies of `path` a web API envelope with `data`.
    void scriptData(const QByteArray &method, const QByteArray &path, const QJsonObject &data,
                    int count = 1);
    // This server's address of a file under /static/.
    static QString staticUrl(const QString &path);
    // The next request of /static/`path` gets a picture of one colour.
    void scriptPicture(const QString &path, const QColor &colour);
    // The next request of /static/`path` gets `status` with `body`.
    void scriptReply(const QString &path, int status, const QByteArray &body);
    // The web engine for the pages with web views; stopWebEngine after the last web view went
    // (TearDown does it after the client has closed).
    void startWebEngine();
    void stopWebEngine();
    // Runs `code` as a function body in the view's page and returns its value.
    static QVariant evaluate(QCefView *view, const QString &code);
    // The game's detail record and its group from the local server's catalogue, as the game
    // manager asks for them.
    static void fetchRecord(int gameId);
    static void fetchGroup(int gameId);
    // The picture of the widget over the main window, as a player sees it.
    ::testing::AssertionResult shot(QWidget *widget, const QString &name);

    QTemporaryDir sandbox;
    MainWindow *main = nullptr;
    std::unique_ptr<TestWebEngine> webEngine;
};
