// The launch area's view model for one game, with a delegate that records every call: the rules
// of download start, completion, uninstall and install errors over the game groups, the DirectX
// switch around the start state, the game's record and the tourist game.
#include "PagesTest.h"

#include "H5ButtonWidgetViewModel.h"

#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class LaunchAreaDelegate : public H5ButtonWidgetViewModel::Delegate
{
public:
    void showDownloadingTip(bool v) override { record("showDownloadingTip", v); }
    void setRegLimitOverlayVisible(bool v) override { record("setRegLimitOverlayVisible", v); }
    void setRepositionButtonVisible(bool v) override { record("setRepositionButtonVisible", v); }
    void showUpdatingTip() override { calls << "showUpdatingTip"; }
    void updateDownloadingTip(int timeLeft) override { record("updateDownloadingTip", timeLeft); }
    void setAutoOpenVisible(bool v) override { record("setAutoOpenVisible", v); }
    void setAutoOpenText(const QString &text) override { record("setAutoOpenText", text); }
    void setInstallPathText(const QString &text) override { record("setInstallPathText", text); }
    void animateStateButtonClick() override { calls << "animateStateButtonClick"; }
    void setDxSwitchVisible(bool v) override { record("setDxSwitchVisible", v); }
    void setShowPathWidget(bool v) override { record("setShowPathWidget", v); }
    void setupServerPanel() override { calls << "setupServerPanel"; }
    void removeServerPanel() override { calls << "removeServerPanel"; }
    void showVolumeSelect(bool v) override { record("showVolumeSelect", v); }
    void showVolumePathSelectView(bool v) override { record("showVolumePathSelectView", v); }
    void showDlcPathSelectView(bool v) override { record("showDlcPathSelectView", v); }
    void setStartupParamVisible(bool v) override { record("setStartupParamVisible", v); }
    void setStartupParamText(const QString &text) override { record("setStartupParamText", text); }

    QStringList calls;

private:
    void record(const char *name, const QVariant &value)
    {
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(name), value.toString());
    }
};

class H5ButtonWidgetViewModelTest : public PagesTest
{
protected:
    std::shared_ptr<H5ButtonWidgetViewModel> make(int gameId)
    {
        auto viewModel = std::make_shared<H5ButtonWidgetViewModel>(&delegate);
        viewModel->setGameId(gameId);
        delegate.calls.clear();
        return viewModel;
    }

    LaunchAreaDelegate delegate;
};

TEST_F(H5ButtonWidgetViewModelTest, DownloadStartFollowsTheGameGroupsAndTheRecord)
{
    struct Case
    {
        const char *name;
        int page;
        int started;
        bool isUpdate;
        QJsonObject record;   // members of the page game's record
        bool channelTips;
        bool installed;
        int emulatorAsker;    // the game the emulator's download is for
        QStringList calls;
        int volume;           // game/V63CurrentVolume afterwards, -1 unchanged
    };
    const QJsonObject autoOpen{{"show_opt_auto_launch_after_dl", true}, {"extend_data", QJsonObject{}}};
    const QJsonObject plain{{"show_opt_auto_launch_after_dl", false}, {"extend_data", QJsonObject{}}};
    const QJsonObject hidesTips{{"show_opt_auto_launch_after_dl", false},
                                {"extend_data", QJsonObject{{"hide_downloading_tips", true}}}};
    const QString tip = "showDownloadingTip(true)";
    const QString noReposition = "setRepositionButtonVisible(false)";
    const Case cases[] = {
        {"plain", 42, 42, false, autoOpen, false, false, 0,
         {tip, noReposition, "setAutoOpenText(Open the game once it is downloaded)",
          "setAutoOpenVisible(true)"}, -1},
        {"auto-update", 42, 42, true, autoOpen, false, true, 0,
         {tip, noReposition, "showUpdatingTip", "setAutoOpenText(Open the game once it is updated)",
          "setAutoOpenVisible(true)"}, -1},
        {"record-hides-tips", 42, 42, false, hidesTips, false, false, 0, {noReposition}, -1},
        {"another-game", 42, 7, false, autoOpen, false, false, 0, {}, -1},
        {"edition-1", 1, 1, false, autoOpen, false, false, 0,
         {"showVolumeSelect(true)", "showVolumePathSelectView(false)", noReposition,
          "setAutoOpenText(Open the game once it is downloaded)", "setAutoOpenVisible(true)"}, 1},
        {"edition-81-on-page-1", 1, 81, false, autoOpen, false, false, 0,
         {"showVolumeSelect(true)", "showVolumePathSelectView(false)"}, 81},
        {"edition-81-on-a-plain-page", 42, 81, false, plain, false, false, 0,
         {"showVolumeSelect(true)", "showVolumePathSelectView(false)"}, 81},
        {"patcher-title-36", 36, 36, false, autoOpen, false, false, 0, {noReposition}, -1},
        {"patcher-title-49", 49, 49, false, autoOpen, false, false, 0, {noReposition}, -1},
        {"launch-button-game", 24, 24, false, plain, false, false, 0,
         {"showDlcPathSelectView(false)", tip, noReposition}, -1},
        {"emulator-for-this-game", 42, 101, false, plain, false, false, 42, {tip, noReposition}, -1},
        {"emulator-for-another-game", 42, 101, false, plain, false, false, 7, {}, -1},
        {"emulator-for-nobody", 42, 101, false, plain, false, false, 0, {}, -1},
        // last: the mark stays
        {"channel-tips-marked", 42, 42, false, plain, true, false, 0, {noReposition}, -1},
    };
    signIn();
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(fetchCopy(row.page, 42, row.record));
        setting("game/V63CurrentVolume", 0);
        if (row.channelTips)
            repository()->setChannelTips();
        if (row.installed)
            installGame(row.page);
        else
            repository()->setInstallPath(row.page, {});
        games()->setAutoUpdateMark(row.page, row.isUpdate);
        NuboManager::getInstance().setGameDownloading(row.emulatorAsker, row.emulatorAsker != 0);
        auto viewModel = make(row.page);
        emit games()->sigGameDownloadStart(row.started, row.isUpdate);
        EXPECT_EQ(delegate.calls.join(" | "), row.calls.join(" | "));
        if (row.volume != -1)
            EXPECT_EQ(repository()->v63CurrentVolume(), row.volume);
        if (row.page == 24)
            EXPECT_TRUE(repository()->hasShowDlcOption(24));
        NuboManager::getInstance().setGameDownloading(row.emulatorAsker, false);
    }
}

TEST_F(H5ButtonWidgetViewModelTest, CompletionUninstallAndInstallErrorFollowTheGameGroups)
{
    enum Event { Complete, Uninstall, InstallError };
    struct Case
    {
        const char *name;
        int page;
        Event event;
        int game;
        QStringList calls;
    };
    const Case cases[] = {
        {"complete", 42, Complete, 42,
         {"showDownloadingTip(false)", "setAutoOpenVisible(false)", "setupServerPanel"}},
        {"complete-patcher-title", 36, Complete, 36, {"showDownloadingTip(false)", "setupServerPanel"}},
        {"complete-edition", 1, Complete, 81,
         {"showVolumeSelect(true)", "showVolumePathSelectView(false)"}},
        {"complete-another-game", 42, Complete, 7, {}},
        {"uninstall", 42, Uninstall, 42,
         {"showDownloadingTip(false)", "setAutoOpenVisible(false)", "removeServerPanel"}},
        {"uninstall-launch-button-game", 24, Uninstall, 24,
         {"showDlcPathSelectView(true)", "showDownloadingTip(false)", "setAutoOpenVisible(false)",
          "removeServerPanel"}},
        {"uninstall-edition-neither-installed", 1, Uninstall, 81,
         {"showVolumeSelect(true)", "setShowPathWidget(false)"}},
        {"install-error", 42, InstallError, 42, {"showDownloadingTip(false)"}},
        {"install-error-edition", 42, InstallError, 1,
         {"showVolumeSelect(true)", "setShowPathWidget(false)"}},
        {"install-error-another-game", 42, InstallError, 7, {}},
    };
    signIn();
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(fetchCopy(row.page, 42));
        repository()->setHasShowDlcOption(24, true);
        repository()->setDlcs(24, "[5]");
        auto viewModel = make(row.page);
        switch (row.event) {
        case Complete:
            emit games()->sigGameDownloadComplete(row.game);
            break;
        case Uninstall:
            emit games()->sigUninstalled(row.game, 0);
            break;
        case InstallError:
            emit ModelProvider::getModel<GameRegularModel>()->sigInstallError(3, row.game);
            break;
        }
        EXPECT_EQ(delegate.calls.join(" | "), row.calls.join(" | "));
        if (row.page == 24) {
            EXPECT_FALSE(repository()->hasShowDlcOption(24));
            EXPECT_TRUE(repository()->dlcs(24).empty());
        }
    }
}

TEST_F(H5ButtonWidgetViewModelTest, DirectXSwitchShowsAtStartForAGameOfferingIt)
{
    signIn();
    ASSERT_TRUE(fetchVariant(42, {{"extend_data", QJsonObject{{"show_dx_option", true}}}}));
    auto viewModel = make(42);
    emit games()->sigStartEnter(7);
    emit games()->sigStartEnter(42);
    EXPECT_EQ(delegate.calls, QStringList{"setDxSwitchVisible(true)"});
    delegate.calls.clear();
    viewModel->onInstalledGame(*games()->findEntry(42));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls.size() >= 2; }, kWaitMs));
    EXPECT_TRUE(delegate.calls.contains("setDxSwitchVisible(true)")) << "the record while at Start";
    delegate.calls.clear();
    emit games()->sigStartLeave(42);
    EXPECT_EQ(delegate.calls, QStringList{"setDxSwitchVisible(false)"});

    ASSERT_TRUE(fetchVariant(42, {{"extend_data", QJsonObject{{"show_dx_option", false}}}}));
    delegate.calls.clear();
    emit games()->sigStartEnter(42);
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(H5ButtonWidgetViewModelTest, RecordAndTouristGameShowTheDefaultInstallFolder)
{
    signIn();
    ASSERT_TRUE(fetchVariant(42, {{"optional_startup_param",
                                   QJsonObject{{"title", "Safe mode"}, {"value", "-safe"}}}}));
    auto viewModel = make(42);
    QSignalSpy updates(games().get(), &MyGamesModel::sigUpdate);
    emit games()->sigInstalledGame(*games()->findEntry(42));
    EXPECT_EQ(delegate.calls, QStringList{"setStartupParamText(Safe mode)"}) << "at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls.size() == 2; }, kWaitMs));
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(delegate.calls.at(1).startsWith("setInstallPathText(")) << delegate.calls.at(1).toStdString();
    EXPECT_NE(delegate.calls.at(1), "setInstallPathText()");

    delegate.calls.clear();
    emit games()->sigStartState(42, true);
    EXPECT_EQ(delegate.calls, QStringList{"setStartupParamVisible(true)"});
}

TEST_F(H5ButtonWidgetViewModelTest, TouristGameAsksForItsGroup)
{
    signIn();
    bool fetched = false;
    games()->fetchTouristGame(207, [&](ModelResult, AppInfo) { fetched = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, kWaitMs));
    const int group = games()->getTouristGame().group_main_app_id;
    ASSERT_NE(group, 0) << "the catalogue's game 207 belongs to a group";
    auto viewModel = make(42);
    QSignalSpy groups(games().get(), &MyGamesModel::sigFetchAppGroup);
    emit games()->sigTouristGame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !groups.isEmpty(); }, kWaitMs));
    EXPECT_EQ(groups.at(0).at(0).toInt(), group);
}

TEST_F(H5ButtonWidgetViewModelTest, ResetGameStateOfThisGameRevisesTheRepositionButton)
{
    signIn();
    ASSERT_TRUE(fetchVariant(42, {{"extend_data", QJsonObject{{"show_installed_game_detect", true}}}}));
    auto viewModel = make(42);
    emit ModelProvider::getModel<GameStateModel>()->sigResetGameState(7);
    EXPECT_TRUE(delegate.calls.isEmpty());
    emit ModelProvider::getModel<GameStateModel>()->sigResetGameState(42);
    EXPECT_EQ(delegate.calls, QStringList{"setRepositionButtonVisible(true)"});
}

TEST_F(H5ButtonWidgetViewModelTest, TimeLeftAndBannerRollUp)
{
    auto viewModel = make(42);
    emit games()->sigGameDownloadTimeLeft(7, 10);
    emit games()->sigGameDownloadTimeLeft(42, 1500);
    EXPECT_EQ(delegate.calls, QStringList{"updateDownloadingTip(1500)"});

    games()->setHideMoreGames(true);
    games()->setRolledUp(true);
    repository()->setLastGameId(42);
    QSignalSpy rolled(games().get(), &MyGamesModel::sigRolledUp);
    auto other = make(7);
    EXPECT_TRUE(rolled.isEmpty()) << "not the last game";
    auto last = make(42);
    EXPECT_EQ(rolled.count(), 1);
    games()->setHideMoreGames(false);
    games()->setRolledUp(false);
}

} // namespace
