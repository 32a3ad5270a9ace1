// The native page's view model over the real models: what it tells its page at a download's
// start and end, an uninstall and an install error, for the page's game, the two editions and
// other games; its roll, refresh and start-up parameter reactions.
#include "PagesTest.h"

#include "KivGameWidgetViewModel.h"

#include "ControlStyle.h"

#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Writes every operation the view model asks for as "name(argument)".
class OperationLog : public KivGameWidgetViewModel::Delegate
{
public:
    void showDownloadingTip(bool show) override { record("showDownloadingTip", show); }
    // The recorded names are short labels, not the operations' names, and the expected lists below
    // have to use the same ones.
    void setRegLimitOverlayVisible(bool visible) override { record("overlay", visible); }
    void setRepositionButtonVisible(bool visible) override { record("reposition", visible); }
    // There is no argument to write, so this entry has no parentheses.
    void showUpdatingTip() override { calls << QStringLiteral("showUpdatingTip"); }
    void updateDownloadingTip(int timeLeft) override { record("timeLeft", timeLeft); }
    void rolling(bool isUp) override { record("rolling", isUp); }
    void setAutoOpenVisible(bool visible) override { record("autoOpen", visible); }
    void setAutoOpenText(const QString &text) override { record("autoOpenText", text); }
    void showVolumeSelect(bool show) override { record("volumeSelect", show); }
    void setShowPathWidget(bool show) override { record("pathWidget", show); }
    void showVolumePathSelectView(bool show) override { record("volumePath", show); }
    void setStartupParamVisible(bool visible) override { record("startupParam", visible); }
    void setStartupParamText(const QString &text) override { record("startupParamText", text); }

    // Entries stand in the order of the calls, and the tests compare the whole list, so an extra,
    // missing or reordered operation fails. makeViewModel empties it.
    QStringList calls;

private:
    // The text is wrapped in a QString on purpose: a bare const char * converts to bool before it
    // converts to QString, so this overload would call itself without end.
    void record(const char *name, bool value) { record(name, QString::fromLatin1(value ? "true" : "false")); }
    void record(const char *name, int value) { record(name, QString::number(value)); }
    void record(const char *name, const QString &value)
    {
        // The two-argument arg() fills both places in one pass, so a percent sequence inside the
        // text is not taken for a place marker.
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(name), value);
    }
};

// Connects a real view model to the recording delegate: makeViewModel prepares the record and the
// view model, a test emits a model signal, and page.calls then holds the reaction. Signals for
// other games are expected to leave the list as it was.
class NativePageViewModelTest : public PagesTest
{
protected:
    // The view model of `gameId`'s page, with its record fetched (`members` changed); a game
    // the catalogue does not hold gets game 42's record under its own id.
    std::shared_ptr<KivGameWidgetViewModel> makeViewModel(int gameId, QJsonObject members = {})
    {
        // Forced into the record because the id may belong to a game outside the catalogue: the
        // copy of game 42's record then carries the requested id. members is a copy, so the
        // caller's object does not change.
        members.insert(QStringLiteral("app_id"), gameId);
        EXPECT_TRUE(fetchVariant(catalogueEntry(gameId).isEmpty() ? 42 : gameId, members));
        auto viewModel = std::make_shared<KivGameWidgetViewModel>(&page);
        viewModel->setGameId(gameId);
        // Construction and setGameId may already call the delegate; clearing here leaves just what
        // the test's own signals cause. Something announced during the set-up has to be watched on
        // the models instead.
        page.calls.clear();
        return viewModel;
    }

    // The view model holds a plain pointer to this log. It lives in the test body and is gone
    // before the fixture's members are destroyed.
    OperationLog page;
};

TEST_F(NativePageViewModelTest, ADownloadStartShowsTheTipsAndBoxesOfThePagesOwnGame)
{
    const QJsonObject autoOpen{{"show_opt_auto_launch_after_dl", true}};
    struct Case
    {
        const char *name;
        int page, started;
        bool isUpdate;
        QJsonObject members;
        // Runs after the view model is made and before the signal; empty when a row needs no
        // preparation.
        std::function<void()> arrange;
        QStringList expected;
    };
    // These lambdas capture nothing, so they can call games() and repository() only while those
    // need no fixture object.
    const auto markAutoUpdate = [] { games()->setAutoUpdateMark(42, true); };
    const auto installed = [] { repository()->setVersionCode(42, QStringLiteral("1.0")); };
    const auto channelTips = [] { repository()->setChannelTips(); };
    // A list names the operations in the order expected. Games 36 and 49 get neither the tip nor
    // the box although their records offer the box. On game 1's page a start of either edition
    // sets the edition selector first, and a start of 81 leaves the reposition button alone.
    const Case cases[] = {
        {"own game", 42, 42, false, {}, {}, {"showDownloadingTip(true)", "reposition(false)"}},
        {"own game with the auto-open box",
         42,
         42,
         false,
         autoOpen,
         {},
         {"showDownloadingTip(true)", "reposition(false)", "autoOpenText(" + kivTr("auto-open-game") + ")",
          "autoOpen(true)"}},
        {"installed: the auto-update text",
         42,
         42,
         true,
         autoOpen,
         installed,
         {"showDownloadingTip(true)", "reposition(false)",
          "autoOpenText(" + kivTr("auto-update-game") + ")", "autoOpen(true)"}},
        {"automatic update",
         42,
         42,
         true,
         {},
         markAutoUpdate,
         {"showDownloadingTip(true)", "showUpdatingTip", "reposition(false)"}},
        {"an update that is not automatic", 42, 42, true, {}, {}, {"showDownloadingTip(true)", "reposition(false)"}},
        {"channel tips already seen", 42, 42, false, {}, channelTips, {"reposition(false)"}},
        {"the record hides the tip",
         42,
         42,
         false,
         {{"extend_data", QJsonObject{{"hide_downloading_tips", true}}}},
         {},
         {"reposition(false)"}},
        {"game 36", 36, 36, false, autoOpen, {}, {"reposition(false)"}},
        {"game 49", 49, 49, false, autoOpen, {}, {"reposition(false)"}},
        {"another game", 42, 60, false, autoOpen, {}, {}},
        {"game 1 on its page",
         1,
         1,
         false,
         {},
         {},
         {"volumeSelect(true)", "volumePath(false)", "reposition(false)"}},
        {"game 81 on game 1's page", 1, 81, false, autoOpen, {}, {"volumeSelect(true)", "volumePath(false)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Neither the downloading tip hidden nor the auto-open box offered, but as the row says.
        QJsonObject members{{"show_opt_auto_launch_after_dl", false},
                            {"extend_data", QJsonObject{}}};
        // A row's member replaces the default of the same key as a whole; extend_data is not
        // merged.
        for (auto member = c.members.begin(); member != c.members.end(); ++member)
            members.insert(member.key(), member.value());
        auto viewModel = makeViewModel(c.page, members);
        if (c.arrange)
            c.arrange();
        emit games()->sigGameDownloadStart(c.started, c.isUpdate);
        // Joined into one std::string, so that a failure prints both lists as readable text.
        EXPECT_EQ(page.calls.join(", ").toStdString(), c.expected.join(", ").toStdString());
        if (c.started == 1 || c.started == 81) {
            // A start of either edition also makes it the current one, which the delegate's list
            // would not show.
            EXPECT_EQ(repository()->v63CurrentVolume(), c.started) << "the current edition";
        }
        // The mark lives in the model and would reach the next row. The loop undoes nothing else,
        // so a new row that needs game 42 without a version code, or channel tips not yet seen,
        // belongs before the rows that set them.
        games()->setAutoUpdateMark(42, false);
    }
}

TEST_F(NativePageViewModelTest, TheEndOfADownloadItsRemovalOrAnInstallErrorHideTheTips)
{
    enum Event { Complete, Uninstall, InstallError };
    struct Case
    {
        const char *name;
        int page, game;
        Event event;
        bool otherEditionInstalled;
        QStringList expected;
    };
    // An ended download or an uninstall also takes the auto-open box away, except for games 36 and
    // 49; an install error hides just the tip. Uninstalling 81 keeps the edition selector if game
    // 1 has a version code, and otherwise hides it together with the path widget.
    const Case cases[] = {
        {"complete", 42, 42, Complete, false, {"showDownloadingTip(false)", "autoOpen(false)"}},
        {"complete, game 36", 36, 36, Complete, false, {"showDownloadingTip(false)"}},
        {"complete, another game", 42, 60, Complete, false, {}},
        {"complete, game 81 on game 1's page", 1, 81, Complete, false, {"volumeSelect(true)", "volumePath(false)"}},
        {"uninstall", 42, 42, Uninstall, false, {"showDownloadingTip(false)", "autoOpen(false)"}},
        {"uninstall, game 49", 49, 49, Uninstall, false, {"showDownloadingTip(false)"}},
        {"uninstall of 81, game 1 still installed", 1, 81, Uninstall, true, {"volumeSelect(true)"}},
        {"uninstall of 81, neither installed", 1, 81, Uninstall, false, {"volumeSelect(false)", "pathWidget(false)"}},
        {"install error", 42, 42, InstallError, false, {"showDownloadingTip(false)"}},
        {"install error, another game", 42, 60, InstallError, false, {}},
        {"install error of 1 on its page",
         1,
         1,
         InstallError,
         false,
         {"volumeSelect(false)", "pathWidget(false)", "showDownloadingTip(false)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto viewModel = makeViewModel(c.page);
        // Done after the view model is made, so it is the signal's handler that has to read the
        // version from the repository.
        if (c.otherEditionInstalled)
            repository()->setVersionCode(1, QStringLiteral("1.0"));
        switch (c.event) {
        case Complete:
            emit games()->sigGameDownloadComplete(c.game);
            break;
        case Uninstall:
            emit games()->sigUninstalled(c.game, 0);
            break;
        case InstallError:
            // Here the game is the second argument, unlike in the two signals above.
            emit ModelProvider::getModel<GameRegularModel>()->sigInstallError(3, c.game);
            break;
        }
        EXPECT_EQ(page.calls.join(", ").toStdString(), c.expected.join(", ").toStdString());
        // The repository outlives the row, so game 1's version code does not stay for the next
        // one.
        repository()->setVersionCode(1, QString());
    }
}

TEST_F(NativePageViewModelTest, TheBannerSignalsRollThePageAndTheTimeLeftCountsOnlyItsGame)
{
    auto viewModel = makeViewModel(42);
    // Three different signals end in the same operation. Their values alternate, so the recorded
    // true, false, true shows that each one was passed on with its own value.
    emit games()->sigRollUpGamesBanner(true);
    emit games()->sigSwitchGameWidgetStatus(false);
    emit games()->sigSwitchTitleDockStatus(true);
    // Game 60's time left leaves no entry; 34, sent for the page's game, is the one recorded.
    emit games()->sigGameDownloadTimeLeft(60, 12);
    emit games()->sigGameDownloadTimeLeft(42, 34);
    emit ModelProvider::getModel<GameStateModel>()->sigResetGameState(60);
    EXPECT_EQ(page.calls.join(", ").toStdString(),
              "rolling(true), rolling(false), rolling(true), timeLeft(34)");

    QSignalSpy fetches(games().get(), &MyGamesModel::sigFetchGameDetail);
    // Called directly instead of waiting for a timer: the refresh asks for the page's own game
    // once.
    viewModel->onRefreshTimeout();
    ASSERT_EQ(fetches.count(), 1);
    EXPECT_EQ(fetches.first().first().toInt(), 42);
}

TEST_F(NativePageViewModelTest, TheStartupParameterBoxNeedsAValueAndFollowsTheStartState)
{
    const QJsonObject param{
        {"optional_startup_param", QJsonObject{{"title", "Safe mode"}, {"value", "-safe"}}}};
    {
        // The block ends this view model before the next one is made; otherwise both would write
        // into the same log.
        auto viewModel = makeViewModel(42, param);
        // The entry is dereferenced unchecked, which relies on makeViewModel having fetched game
        // 42's record.
        emit games()->sigInstalledGame(*games()->findEntry(42));
        emit games()->sigStartState(60, true);
        emit games()->sigStartState(42, true);
        // One text and one visibility entry for the three signals: game 60's start adds nothing.
        EXPECT_EQ(page.calls.join(", ").toStdString(),
                  "startupParamText(Safe mode), startupParam(true)");
    }
    // The title alone is not enough: with an empty value the same signals lead to no operation.
    auto viewModel = makeViewModel(
        42, {{"optional_startup_param", QJsonObject{{"title", "Safe mode"}, {"value", ""}}}});
    emit games()->sigInstalledGame(*games()->findEntry(42));
    emit games()->sigStartState(42, true);
    EXPECT_EQ(page.calls.join(", ").toStdString(), "");
}

TEST_F(NativePageViewModelTest, AGameKeptRolledUpAnnouncesTheRollWhenItIsTheLastGame)
{
    games()->setRolledUp(true);
    games()->setHideMoreGames(true);
    for (const int lastGame : {60, 42}) {
        SCOPED_TRACE(lastGame);
        // Set before the view model is made, because the comparison with the last game happens
        // during its set-up.
        repository()->setLastGameId(lastGame);
        QSignalSpy rolled(games().get(), &MyGamesModel::sigRolledUp);
        auto viewModel = makeViewModel(42);
        // The announcement goes out through the games model, so the spy has to exist before
        // makeViewModel. With 60 as the last game it stays silent; with 42 it comes exactly once.
        EXPECT_EQ(rolled.count(), lastGame == 42 ? 1 : 0);
    }
}

} // namespace
