// The four install path selectors: when each shows and which download sizes it asks for, the
// forms built on the first size reply or a rebuild, the browse step through the real path
// dialog, the DLC choice as stored, and answers that arrive after a rebuild.
#include "PanelsTest.h"

#include "GameStateModel.h"

#include "PathAndDlcSelectWidget.h"
#include "PathAndSizeSelectWidget.h"
#include "PathAndVolumeSelectWidget.h"
#include "PathSelectWidget.h"
#include "dlcswitch/DlcSwitchView.h"

#include "KivPathSelectionDialog.h"
#include "LogCapture.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "menu/KivMenu.h"

#include "Directories.h"
#include "JsonCodec.h"
#include "K204Model.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

namespace {

enum class Kind { Dlc, Size, Volume, Plain };

std::unique_ptr<QWidget> makeSelector(Kind kind, int gameId, QWidget *parent = getMainWindow())
{
    switch (kind) {
    case Kind::Dlc:
        return std::make_unique<PathAndDlcSelectWidget>(gameId, parent);
    case Kind::Size:
        return std::make_unique<PathAndSizeSelectWidget>(gameId, parent);
    case Kind::Volume:
        return std::make_unique<PathAndVolumeSelectWidget>(gameId, parent);
    case Kind::Plain:
        break;
    }
    return std::make_unique<PathSelectWidget>(gameId, parent);
}

struct ConstructionRow
{
    const char *name;
    Kind kind;
    int gameId;
    bool signedIn;
    bool channelPackage; // a single-game package: the channel is not released
    int channelGame;     // 0: the platform's own client
    bool installed;
    bool hidden;
    QList<int> requests;
};

void PrintTo(const ConstructionRow &row, std::ostream *out)
{
    *out << row.name;
}

class PathSelectorsTest : public PanelsTest
{
protected:
    static void useChannelGame(int gameId)
    {
        setting(QStringLiteral("setting/channel/channel"), QStringLiteral("mkt-panels"));
        setting(QStringLiteral("setting/channel/gameid"), QString::number(gameId));
    }

    static void ack(int gameId) { emit games()->sigFetchGameSizeAck(gameId); }

    static QPushButton *pathButton(QWidget *selector)
    {
        for (auto *button : selector->findChildren<QPushButton *>()) {
            if (button->findChild<QLabel *>(QStringLiteral("labelPath2")))
                return button;
        }
        return nullptr;
    }
};

class SelectorConstructionTest : public PathSelectorsTest,
                                 public ::testing::WithParamInterface<ConstructionRow>
{
};

TEST_P(SelectorConstructionTest, ShowsOrHidesAndAsksForTheSizes)
{
    const ConstructionRow &row = GetParam();
    if (row.signedIn)
        fetchRecord(row.gameId);
    if (row.channelPackage)
        setting(QStringLiteral("setting/homeEnum"), 2);
    if (row.channelGame != 0)
        useChannelGame(row.channelGame);
    if (row.installed)
        repository()->setInstallPath(row.gameId, QDir::home().filePath(QStringLiteral("Games/x")));
    QList<int> requests;
    const QMetaObject::Connection asked = QObject::connect(
        games().get(), &MyGamesModel::sigFetchGameSize, [&](int gameId) { requests << gameId; });
    const std::unique_ptr<QWidget> selector = makeSelector(row.kind, row.gameId);
    QObject::disconnect(asked);
    // Children of the shown window count as hidden until shown: only an explicit hide counts.
    EXPECT_EQ(selector->testAttribute(Qt::WA_WState_ExplicitShowHide) && selector->isHidden(),
              row.hidden);
    EXPECT_EQ(requests, row.requests);
    // Empty until the first size reply.
    EXPECT_EQ(selector->layout(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SelectorConstructionTest,
    ::testing::Values(
        ConstructionRow{"plain, the channel's game not installed",
                        Kind::Plain,
                        201,
                        false,
                        false,
                        201,
                        false,
                        false,
                        {201}},
        ConstructionRow{"plain, the platform's client asks signed out too",
                        Kind::Plain,
                        201,
                        false,
                        false,
                        0,
                        false,
                        true,
                        {201}},
        ConstructionRow{
            "plain, a T8 id asks nothing", Kind::Plain, 28, false, false, 28, false, false, {}},
        ConstructionRow{"volume 1 signed in asks for both editions",
                        Kind::Volume,
                        1,
                        true,
                        false,
                        0,
                        false,
                        false,
                        {1, 81}},
        ConstructionRow{
            "volume 81 signed in", Kind::Volume, 81, true, false, 0, false, false, {81}},
        ConstructionRow{
            "volume signed out asks nothing", Kind::Volume, 1, false, false, 0, false, false, {}},
        ConstructionRow{"volume in a channel package asks signed out",
                        Kind::Volume,
                        1,
                        false,
                        true,
                        1,
                        false,
                        false,
                        {1, 81}},
        ConstructionRow{
            "volume with an edition installed", Kind::Volume, 81, false, false, 0, true, true, {}},
        ConstructionRow{"size, a multi-package game not installed",
                        Kind::Size,
                        1,
                        true,
                        false,
                        0,
                        false,
                        false,
                        {1}},
        ConstructionRow{"size, installed", Kind::Size, 1, true, false, 0, true, true, {1}},
        ConstructionRow{
            "size, not a multi-package game", Kind::Size, 201, false, false, 0, false, true, {}},
        ConstructionRow{"dlc signed in", Kind::Dlc, 24, true, false, 0, false, false, {24}}),
    [](const ::testing::TestParamInfo<ConstructionRow> &info) {
        std::string name;
        for (const char *c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(PathSelectorsTest, TheStateMachineHidesTheSelectorsOfItsOwnGame)
{
    PathSelectWidget plain(42, getMainWindow());
    PathAndSizeSelectWidget size(1, getMainWindow());
    plain.show();
    size.show();
    const auto state = ModelProvider::getModel<GameStateModel>();
    emit state->sigHidePathSelectUI(7);
    EXPECT_TRUE(plain.isVisible() && size.isVisible()) << "another game";
    emit state->sigHidePathSelectUI(42);
    EXPECT_TRUE(plain.isHidden());
    EXPECT_TRUE(size.isVisible());
    emit state->sigHidePathSelectUI(1);
    EXPECT_TRUE(size.isHidden());
}

TEST_F(PathSelectorsTest, ALimitedMainButtonHidesTheSelectors)
{
    // A variant of the catalogue's record: the game's main button is limited.
    repository()->setGameInfo(
        24, QStringLiteral("{\"app_id\": 24, \"main_button_limit\": {\"is_limited\": true}}"));
    ASSERT_TRUE(games()->isMainButtonLimited(24));
    LogCapture log;
    PathAndDlcSelectWidget dlc(24, getMainWindow());
    EXPECT_TRUE(dlc.isHidden() && dlc.testAttribute(Qt::WA_WState_ExplicitShowHide));
    EXPECT_TRUE(log.contains("[my] hide self for setupUI"));
    repository()->setGameInfo(
        1, QStringLiteral("{\"app_id\": 1, \"main_button_limit\": {\"is_limited\": true}}"));
    PathAndVolumeSelectWidget volume(1, getMainWindow());
    EXPECT_TRUE(volume.isHidden() && volume.testAttribute(Qt::WA_WState_ExplicitShowHide));
}

TEST_F(PathSelectorsTest, TheFirstSizeReplyBuildsOnceAndARebuildBuildsAgain)
{
    fetchRecord(1);
    useChannelGame(1);
    PathAndVolumeSelectWidget selector(1, getMainWindow());
    QSignalSpy shown(&selector, &PathAndVolumeSelectWidget::showPathWidget);
    ack(81); // another game's reply
    EXPECT_EQ(selector.layout(), nullptr);
    ack(1);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.at(0).at(0).toBool());
    EXPECT_EQ(selector.size(), QSize(250, 70));
    const QPointer<QLabel> first = selector.pathLabel();
    ASSERT_TRUE(first);
    ack(1);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(selector.pathLabel(), first.data());

    selector.setShowPathWidget(false);
    EXPECT_EQ(shown.count(), 2);
    EXPECT_FALSE(first);
    EXPECT_EQ(selector.pathLabel(), nullptr);
    EXPECT_EQ(selector.size(), QSize(0, 0));
}

TEST_F(PathSelectorsTest, FormSizesWithAndWithoutThePathRow)
{
    fetchRecord(24);
    fetchRecord(1);
    struct Case
    {
        const char *name;
        Kind kind;
        int gameId;
        bool withPath;
        QSize size;
    };
    const Case cases[] = {
        {"dlc with the path row", Kind::Dlc, 24, true, {250, 136}},
        {"dlc without", Kind::Dlc, 24, false, {250, 70}},
        {"size with the path row", Kind::Size, 1, true, {250, 136}},
        {"size without", Kind::Size, 1, false, {250, 70}},
        {"volume with the path row", Kind::Volume, 1, true, {250, 70}},
        {"volume without", Kind::Volume, 1, false, {0, 0}},
    };
    const auto host = darkHost();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> selector = makeSelector(c.kind, c.gameId, host.get());
        if (auto *dlc = qobject_cast<PathAndDlcSelectWidget *>(selector.get()))
            dlc->setShowPathWidget(c.withPath);
        else if (auto *size = qobject_cast<PathAndSizeSelectWidget *>(selector.get()))
            size->setShowPathWidget(c.withPath);
        else
            static_cast<PathAndVolumeSelectWidget *>(selector.get())->setShowPathWidget(c.withPath);
        selector->show();
        EXPECT_EQ(selector->size(), c.size);
        EXPECT_EQ(pathButton(selector.get()) != nullptr, c.withPath);
        if (c.size.width() > 0) {
            EXPECT_TRUE(saveShot(selector.get(),
                                 QStringLiteral("path-selector-%1").arg(c.name).replace(' ', '-')));
        }
    }
}

TEST_F(PathSelectorsTest, TheDlcSelectorHidesWithoutASignalOnceTheGameHasAFolderOrShowedItsOption)
{
    fetchRecord(24);
    {
        repository()->setInstallPath(24, QDir::home().filePath(QStringLiteral("Games/Lantern")));
        PathAndDlcSelectWidget selector(24, getMainWindow());
        selector.show();
        QSignalSpy shown(&selector, &PathAndDlcSelectWidget::showPathWidget);
        selector.setShowPathWidget(true);
        EXPECT_TRUE(selector.isHidden());
        EXPECT_EQ(shown.count(), 0);
        EXPECT_EQ(selector.layout(), nullptr);
    }
    repository()->setInstallPath(24, QString());
    setting(QStringLiteral("game/24/hasShowDlcOption"), true);
    PathAndDlcSelectWidget selector(24, getMainWindow());
    selector.show();
    QSignalSpy shown(&selector, &PathAndDlcSelectWidget::showPathWidget);
    selector.setShowPathWidget(true);
    EXPECT_TRUE(selector.isHidden());
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(PathSelectorsTest, BrowsingStoresTheConfirmedFolderAndItsParentElseNothing)
{
    fetchRecord(201);
    useChannelGame(201);
    const auto host = darkHost();
    PathSelectWidget selector(201, host.get());
    ack(201);
    selector.show();
    QPushButton *button = pathButton(&selector);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(saveShot(&selector, QStringLiteral("path-selector-plain")));
    QSignalSpy clicked(&selector, &PathSelectWidget::clicked);
    const QString typed = QDir::home().filePath(QStringLiteral("Games/MyGame"));
    QString chosen; // the dialog's answer: the typed folder with the game's folder name

    ModalAnswers cancel({[](QDialog *dialog) {
        dialog->reject();
    }});
    button->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(repository()->installPath(201).isEmpty());

    ModalAnswers confirm({[typed, &chosen](QDialog *dialog) {
        auto *paths = static_cast<KivPathSelectionDialog *>(dialog);
        paths->lineEdit()->setText(typed);
        paths->onInstall();
        chosen = paths->path();
    }});
    button->click();
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 1);
    ASSERT_TRUE(chosen.startsWith(typed)) << chosen.toStdString();
    EXPECT_EQ(repository()->installPath(201), chosen);
    EXPECT_EQ(repository()->defaultGamePath(), Util::parentPath(chosen));
    EXPECT_EQ(selector.pathLabel()->text(), chosen);
}

TEST_F(PathSelectorsTest, TheT8LookHasItsOwnPathButton)
{
    useChannelGame(28);
    const auto host = darkHost();
    PathSelectWidget selector(28, host.get());
    emit K204Model::modelForGameId(28)->sigInitDataFinish(28);
    selector.show();
    ASSERT_NE(selector.pathLabel(), nullptr);
    EXPECT_EQ(selector.pathLabel()->objectName(), QStringLiteral("labelPath_tf"));
    EXPECT_EQ(pathButton(&selector)->size(), QSize(216, 26));
    EXPECT_TRUE(saveShot(&selector, QStringLiteral("path-selector-t8")));
}

TEST_F(PathSelectorsTest, TheDlcChoiceIsStoredAsTheCodecsTextAndAnEmptyChoiceRemovesTheList)
{
    fetchRecord(24);
    PathAndDlcSelectWidget selector(24, getMainWindow());
    selector.setShowPathWidget(true);
    selector.show();
    auto *view = selector.findChild<DlcSwitchView *>();
    ASSERT_NE(view, nullptr);
    view->click();
    view->viewModel().menu()->actions().at(1)->trigger();
    const nlohmann::json expected
        = nlohmann::json::array({{{"app_content_id", 2402}, {"version_code", ""}},
                                 {{"app_content_id", 2403}, {"version_code", ""}}});
    EXPECT_EQ(repository()->dlcs(24), settings::storedJsonText(expected));
    EXPECT_EQ(repository()->dlcs(24),
              "[\n{\n\"app_content_id\": 2402,\n\"version_code\": \"\"\n},\n"
              "{\n\"app_content_id\": 2403,\n\"version_code\": \"\"\n}\n]");
    EXPECT_EQ(repository()->dlcOptionId(24), QStringLiteral("towns"));
    EXPECT_EQ(selector.selectedDlcIds(), (QList<int>{2402, 2403}));

    view->viewModel().selectOption(QStringLiteral("base"));
    EXPECT_FALSE(hasSetting(QStringLiteral("game/24/dlcs")));
    EXPECT_EQ(repository()->dlcOptionId(24), QStringLiteral("base"));
}

TEST_F(PathSelectorsTest, AnAnswerAfterARebuildTouchesNoDeletedLabel)
{
    // Without the game's record its folder name is not known: the answer comes after a fetch,
    // which stores the record just before it answers.
    signIn();
    ASSERT_FALSE(games()->hasGameInfo(24));
    PathAndDlcSelectWidget selector(24, getMainWindow());
    selector.setShowPathWidget(true);
    const QPointer<QLabel> first = selector.pathLabel();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->text().isEmpty());
    selector.setShowPathWidget(false);
    EXPECT_FALSE(first);
    ASSERT_TRUE(QTest::qWaitFor([] { return games()->hasGameInfo(24); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(selector.pathLabel(), nullptr);

    PathAndSizeSelectWidget sizes(1, getMainWindow());
    sizes.setPathText(QStringLiteral("/somewhere"));
    EXPECT_EQ(sizes.pathLabel(), nullptr);
}

TEST_F(PathSelectorsTest, PickingAnEditionShowsItsFolderAndReportsItsIndex)
{
    fetchRecord(1);
    fetchRecord(81);
    PathAndVolumeSelectWidget selector(1, getMainWindow());
    selector.setShowPathWidget(true);
    QSignalSpy picked(&selector, &PathAndVolumeSelectWidget::selectIndex);
    selector.setCurrentIndex(1);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(selector.currentGameId(), 1);
    EXPECT_EQ(selector.pathLabel()->text(), games()->getDefaultInstallPath(1, {}));
    selector.switchVolume(81);
    EXPECT_EQ(selector.currentGameId(), 81);
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(selector.pathLabel()->text(), games()->getDefaultInstallPath(81, {}));
}

} // namespace
