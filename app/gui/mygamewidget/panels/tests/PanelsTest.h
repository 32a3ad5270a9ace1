// The fixture of the panel tests: the client's real models over a fresh home and settings store
// per case, the local platform server (web API and web pages), the test main window, the panels'
// art and shortened durations.
#pragma once

#include "MainWindow.h"
#include "ServedDialogTest.h"

#include "ViewParams.h"

#include "SandboxHome.h"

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
    static void SetUpTestSuite();

protected:
    // `doubles` stand in for the real models of their ids.
    explicit PanelsTest(std::map<int, std::shared_ptr<Model>> doubles = {})
        : ServedDialogTest(std::move(doubles))
    {}
    void SetUp() override;
    void TearDown() override;

    static std::shared_ptr<MyGamesModel> games();
    static std::shared_ptr<RepositoryModel> repository();
    // Signs in and fetches the game's detail record from the local server's catalogue.
    static void fetchRecord(int gameId);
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

private:
    std::unique_ptr<SandboxHome> m_home;
};
