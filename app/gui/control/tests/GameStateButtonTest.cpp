/*
 * Drives the game state button from outside, through its public calls, sent enter and hover events
 * and model signals, and reads back child widgets, drawn pictures, signals and log lines. Buttons
 * either stand alone from ownedButton or sit in a shown window, which the hover and tip tests need
 * for real positions. The lookups rely on object names, fixed geometry or style-sheet text, so a
 * change to the button's layout or style can break a test although the behaviour is the same. The
 * placement fixture adds the model state under which the limited-access tip may appear.
 */
#include "GameControlsTest.h"
#include "GuiUtil.h"
#include "KivGameStateButton.h"
#include "KivLottieLabel.h"
#include "KivSvgWidget.h"
#include "LimitedAccessTip.h"
#include "LogCapture.h"
#include "MyGamesModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

ViewParams paramsFor(int gameId)
{
    return {{QStringLiteral("gameId"), QString::number(gameId)}};
}

// The button as the game state widget sets it up.
std::unique_ptr<KivGameStateButton> ownedButton(int gameId, QWidget *parent = nullptr)
{
    auto button = std::make_unique<KivGameStateButton>(parent, paramsFor(gameId));
    // The fixed 290 x 70 is what the hard-coded positions in the tests below are measured against.
    button->setFixedSize(290, 70);
    button->setStateColor(false, {});
    button->setProgressColor(QStringLiteral("#FFFFFF"), QStringLiteral("#000000"));
    return button;
}

// Draws at the picture's default size. The fill is needed because a new QImage has undefined
// pixels, and two equal drawings could then compare unequal.
QImage renderSvg(QSvgRenderer *renderer)
{
    QImage image(renderer->defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter);
    return image;
}

// Whether the text image shows the picture of `expected`.
bool showsPicture(KivGameStateButton *button, QSvgRenderer &expected)
{
    // The validity check comes first, so a picture that failed to load cannot pass by matching
    // another blank one. Size is compared next, then pixels.
    auto *text = button->findChild<KivSvgWidget *>(QStringLiteral("gameStatusSvgWidget"));
    return expected.isValid() && text->size() == expected.defaultSize()
           && renderSvg(text->renderer()) == renderSvg(&expected);
}
// Whether the text image shows `caption` drawn as the captions are, in `colour`.
bool showsCaption(KivGameStateButton *button, const QString &caption,
                  const QColor &colour = Qt::white)
{
    // The expected picture is made by captionArt at run time, so the check depends on caption and
    // colour and needs no stored image.
    QSvgRenderer expected(captionArt(caption, colour));
    return showsPicture(button, expected);
}

KivLottieLabel *stateIcon(KivGameStateButton *button)
{
    return button->findChild<KivLottieLabel *>(QStringLiteral("gameStateLottie"));
}

// Whether the state icon shows the still image at `path` (and no animation).
bool showsIcon(KivGameStateButton *button, const QString &path)
{
    KivLottieLabel *icon = stateIcon(button);
    const QPixmap shown = icon->pixmap(Qt::ReturnByValue);
    // A loaded animation or an empty pixmap both count as not showing the icon. The expected image
    // is drawn at the label's own pixel ratio; otherwise it could differ in size on a scaled
    // screen.
    return !icon->viewModel()->hasAnimation() && !shown.isNull()
           && shown.toImage()
                  == Util::svgPixmap(path, QSize(24, 24), icon->devicePixelRatioF()).toImage();
}

bool playsAnimation(KivGameStateButton *button)
{
    return stateIcon(button)->viewModel()->hasAnimation();
}

// Finds a label by its exact rectangle in the button, null when none matches; the two lookups
// below depend on that geometry staying fixed.
QLabel *labelAt(KivGameStateButton *button, const QRect &geometry)
{
    for (QLabel *label : button->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->geometry() == geometry)
            return label;
    }
    return nullptr;
}

QLabel *queueBadge(KivGameStateButton *button)
{
    return labelAt(button, QRect(270, 15, 16, 16));
}

QLabel *qrBackground(KivGameStateButton *button)
{
    return labelAt(button, QRect(170, 0, 70, 70));
}

QPushButton *menuButton(KivGameStateButton *button)
{
    return button->findChild<QPushButton *>(QStringLiteral("menuStyle"));
}

QPushButton *qrButton(KivGameStateButton *button)
{
    return button->findChild<QPushButton *>(QStringLiteral("qrcodeBtn"));
}

QTimer *hoverTimer(KivGameStateButton *button)
{
    return button->findChild<QTimer *>(QStringLiteral("hoverTimer"));
}

bool hoverTimerActive(KivGameStateButton *button)
{
    QTimer *timer = hoverTimer(button);
    return timer && timer->isActive();
}

// The divider: the one direct plain child widget that the layout keeps between the two parts.
QWidget *divider(KivGameStateButton *button)
{
    for (QWidget *child : button->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The ending "0." keeps out the click mask, whose style writes its alpha as 25%.
        if (child->styleSheet().startsWith(QLatin1String("background-color: rgba(0, 0, 0, 0.")))
            return child;
    }
    return nullptr;
}

// Moves the real cursor as well as sending the event, so code that asks either one gets the same
// point.
void enterAt(QWidget *widget, const QPoint &local)
{
    QCursor::setPos(widget->mapToGlobal(local));
    QEnterEvent event(local, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Leaves the real cursor where it is; a test whose outcome depends on the cursor moves it first.
void hover(QWidget *widget, QEvent::Type type, const QPoint &pos = {}, const QPoint &oldPos = {})
{
    QHoverEvent event(type, pos, oldPos);
    QApplication::sendEvent(widget, &event);
}

class GameStateButtonTest : public GameControlsTest
{
protected:
    // A shown window holding the button for `gameId` at (100, 100).
    KivGameStateButton *shownButton(int gameId)
    {
        // Replacing the window deletes the former one with its button, so a test may call this
        // repeatedly.
        window = std::make_unique<QWidget>();
        window->setGeometry(200, 200, 600, 400);
        // The window owns the button as its child; release() keeps the temporary unique_ptr from
        // deleting it at the end of the statement.
        button = ownedButton(gameId, window.get()).release();
        button->move(100, 100);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return button;
    }

    std::unique_ptr<QWidget> window;
    KivGameStateButton *button = nullptr;
};

// Reading stops at the first non-digit: "12abc" gives 12, while "x12" and a missing parameter give
// 0.
TEST_F(GameStateButtonTest, GameIdComesFromTheLeadingDigitsOfTheParameter)
{
    const struct
    {
        const char *name;
        ViewParams params;
        int gameId;
    } cases[] = {
        {"digits-then-letters", {{QStringLiteral("gameId"), QStringLiteral("12abc")}}, 12},
        {"missing", {}, 0},
        {"no-leading-digit", {{QStringLiteral("gameId"), QStringLiteral("x12")}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KivGameStateButton button(nullptr, c.params);
        EXPECT_EQ(button.gameId(), c.gameId);
    }
}

// Games 132 and 95 share one look, 61 differs from game 0 only in its icon, and 0 gets the plain
// one. The 70 px divider spans the button's full height; the 24 px one does not.
TEST_F(GameStateButtonTest, MenuIconDividerAndRadiusFollowTheGame)
{
    const struct
    {
        int gameId;
        const char *icon;
        QSize divider;
        const char *radius;
    } cases[] = {
        {61, "ic_menu_normal_qb806", QSize(1, 70), "border-radius: 4px"},
        {132, "ic_menu_normal_y38", QSize(2, 24), "border-radius: 5px"},
        {95, "ic_menu_normal_y38", QSize(2, 24), "border-radius: 5px"},
        {0, "ic_menu_normal", QSize(1, 70), "border-radius: 4px"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gameId);
        const auto button = ownedButton(c.gameId);
        EXPECT_EQ(button->menuIconName(), QLatin1String(c.icon));
        EXPECT_FALSE(menuButton(button.get())->icon().isNull());
        EXPECT_EQ(divider(button.get())->size(), c.divider);
        EXPECT_TRUE(button->styleSheet().contains(QLatin1String(c.radius)));
    }
}

TEST_F(GameStateButtonTest, SetIconPlaysOnlyLowerCaseJsonAndKeepsTheIconForAnEmptyPath)
{
    QTemporaryDir dir;
    const auto button = ownedButton(5);
    const QString animation = QStringLiteral(":/lottie/lottie/loading.json");

    button->setIcon({}, animation, false);
    EXPECT_TRUE(playsAnimation(button.get()));

    button->setIcon({}, {}, false);
    EXPECT_TRUE(playsAnimation(button.get())) << "an empty path changes nothing";

    // The copy has valid animation content, so only the upper-case suffix can make the button
    // treat it as an image.
    const QString upper = dir.filePath(QStringLiteral("icon.JSON"));
    ASSERT_TRUE(QFile::copy(animation, upper));
    button->setIcon({}, upper, false);
    EXPECT_FALSE(playsAnimation(button.get())) << "\".JSON\" is shown as an image";

    button->setIcon(KivGameStateButton::captionPicture(QStringLiteral("start-game-ex")),
                    QStringLiteral(":/svg/svg/download/ic_startgame.svg"), false);
    EXPECT_TRUE(showsCaption(button.get(), QStringLiteral("进入游戏")));
    EXPECT_TRUE(showsIcon(button.get(), QStringLiteral(":/svg/svg/download/ic_startgame.svg")));
}

TEST_F(GameStateButtonTest, QueueBadgeShowsOnlyPositivePositions)
{
    const auto button = ownedButton(5);
    QLabel *badge = queueBadge(button.get());
    ASSERT_NE(badge, nullptr);
    button->setQueuePosition(1);
    EXPECT_TRUE(badge->isVisibleTo(button.get()));
    EXPECT_EQ(badge->text(), QStringLiteral("1"));
    for (const int position : {0, -1}) {
        SCOPED_TRACE(position);
        // Shows the badge first, so that hiding it is a real change and not the starting state.
        button->setQueuePosition(3);
        button->setQueuePosition(position);
        EXPECT_FALSE(badge->isVisibleTo(button.get()));
    }
}

// The menu button and the container around it are disabled, but the main part still reacts:
// click() emits nothing on a disabled button, so one recorded click proves it.
TEST_F(GameStateButtonTest, DisablingTheButtonsDisablesOnlyTheMenuPart)
{
    const auto button = ownedButton(5);
    QSignalSpy clicks(button.get(), &QPushButton::clicked);
    button->setButtonsEnabled(false);
    EXPECT_FALSE(menuButton(button.get())->isEnabled());
    EXPECT_FALSE(menuButton(button.get())->parentWidget()->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(GameStateButtonTest, EnteringOntoTheMenuPartOnlyEndsTheHover)
{
    KivGameStateButton *b = shownButton(5);
    QSignalSpy in(b, &KivGameStateButton::hoverIn), out(b, &KivGameStateButton::hoverOut);
    // x 270 lies in the menu part, so the enter event gives hoverOut without a hoverIn, and no
    // delay is started.
    enterAt(b, QPoint(270, 35));
    EXPECT_EQ(in.count(), 0);
    EXPECT_EQ(out.count(), 1);
    EXPECT_FALSE(hoverTimerActive(b));
}

// Entering gives hoverIn at once and starts the 500 ms delay; leaving before it runs out stops the
// timer, so delayHoverIn is not sent.
TEST_F(GameStateButtonTest, LeavingTheMainPartEarlyStopsTheDelayedHover)
{
    KivGameStateButton *b = shownButton(5);
    QSignalSpy in(b, &KivGameStateButton::hoverIn), out(b, &KivGameStateButton::hoverOut);
    QSignalSpy delayed(b, &KivGameStateButton::delayHoverIn);
    enterAt(b, QPoint(50, 35));
    EXPECT_EQ(in.count(), 1);
    EXPECT_TRUE(hoverTimerActive(b));
    EXPECT_EQ(hoverTimer(b)->interval(), 500);
    leave(b);
    EXPECT_EQ(out.count(), 1);
    EXPECT_FALSE(hoverTimerActive(b));
    EXPECT_EQ(delayed.count(), 0);
}

TEST_F(GameStateButtonTest, StayingOnTheMainPartGivesOneDelayedHoverAndOneLogLine)
{
    KivGameStateButton *b = shownButton(5);
    LogCapture log;
    QSignalSpy delayed(b, &KivGameStateButton::delayHoverIn);
    enterAt(b, QPoint(50, 35));
    // Returns as soon as the signal arrives; the 2000 ms are only a ceiling above the 500 ms
    // delay.
    ASSERT_TRUE(delayed.wait(2000));
    EXPECT_EQ(delayed.count(), 1);
    EXPECT_FALSE(hoverTimerActive(b));
    EXPECT_EQ(log.count("HoverTimer timeout gameId=5"), 1);
}

TEST_F(GameStateButtonTest, MovingOntoTheEnabledMenuPartCancelsAndBackRestarts)
{
    KivGameStateButton *b = shownButton(5);
    QSignalSpy out(b, &KivGameStateButton::hoverOut);
    enterAt(b, QPoint(50, 35));
    QPushButton *menu = menuButton(b);

    // Event and cursor now both point at the menu part: the main hover ends and its delay is
    // cancelled.
    QCursor::setPos(b->mapToGlobal(QPoint(270, 35)));
    hover(menu, QEvent::HoverEnter, QPoint(5, 35));
    EXPECT_EQ(out.count(), 1);
    EXPECT_FALSE(hoverTimerActive(b));

    // Back at x 200 the cursor is on the main part, so leaving the menu starts the delay again.
    QCursor::setPos(b->mapToGlobal(QPoint(200, 35)));
    hover(menu, QEvent::HoverLeave, {}, QPoint(-2, 35));
    EXPECT_TRUE(hoverTimerActive(b));
}

// Each of the three hover events, even the leave, ends the main hover again: three hoverOut, no
// hoverIn and no running delay. With an enabled menu a leave can restart the delay instead.
TEST_F(GameStateButtonTest, ADisabledMenuPartSwallowsItsHoverAndKeepsEndingTheHover)
{
    KivGameStateButton *b = shownButton(5);
    b->setButtonsEnabled(false);
    QSignalSpy out(b, &KivGameStateButton::hoverOut);
    QPushButton *menu = menuButton(b);
    QSignalSpy in(b, &KivGameStateButton::hoverIn);
    hover(menu, QEvent::HoverEnter, QPoint(5, 35));
    hover(menu, QEvent::HoverMove, QPoint(6, 35), QPoint(5, 35));
    hover(menu, QEvent::HoverLeave, {}, QPoint(6, 35));
    EXPECT_EQ(out.count(), 3);
    EXPECT_EQ(in.count(), 0);
    EXPECT_FALSE(hoverTimerActive(b));
}

// Each click flips the mode, and the repository holds it. The first four clicks run on, off, on,
// off: turning on shows the code caption and icon, the first turn off plays an animation and the
// second shows a still icon.
TEST_F(GameStateButtonTest, QrSwitchTogglesTheModeThroughTheStore)
{
    const auto button = ownedButton(5);
    QSignalSpy question(games.get(), &MyGamesModel::sigShowQrCodeQuestionWindow);
    QSignalSpy qrTips(games.get(), &MyGamesModel::sigSetQrCodeTipsVisible);
    button->setIcon({}, {}, true);
    QPushButton *qr = qrButton(button.get());
    ASSERT_TRUE(qr->isVisibleTo(button.get()));
    ASSERT_TRUE(repository->needSwitchAccountTips(5));

    qr->click();
    EXPECT_FALSE(repository->needSwitchAccountTips(5));
    EXPECT_TRUE(repository->loginUseOtherAccount(5));
    EXPECT_EQ(question.count(), 1);
    EXPECT_EQ(qrTips.count(), 1);
    EXPECT_EQ(qrTips.value(0), (QVariantList{5, false}));
    EXPECT_TRUE(qrBackground(button.get())->isVisibleTo(button.get()));
    EXPECT_TRUE(showsCaption(button.get(), QStringLiteral("扫码登录游戏")));
    EXPECT_TRUE(showsIcon(button.get(), QStringLiteral(":/svg/svg/download/ic_qrcode_start.svg")));
    EXPECT_TRUE(qr->styleSheet().contains(QLatin1String("back_normal.svg")));

    qr->click();
    EXPECT_FALSE(repository->loginUseOtherAccount(5));
    EXPECT_FALSE(qrBackground(button.get())->isVisibleTo(button.get()));
    EXPECT_TRUE(showsCaption(button.get(), QStringLiteral("开始游戏")));
    EXPECT_TRUE(playsAnimation(button.get())) << "the first off-turn plays the start animation";
    EXPECT_TRUE(qr->styleSheet().contains(QLatin1String("qrcode_normal.svg")));
    EXPECT_EQ(qrTips.count(), 1) << "turning the mode off never asks for the tips again";

    // On and off once more: turning on asks the question again, because nothing here marked its
    // window as displayed.
    qr->click();
    qr->click();
    EXPECT_EQ(question.count(), 2) << "asked while the window was never recorded as shown";
    EXPECT_TRUE(showsIcon(button.get(), QStringLiteral(":/svg/svg/download/ic_startgame.svg")));

    // The stored mode is off after four clicks, so one click on the new button turns it on.
    const auto reopened = ownedButton(5);
    reopened->setIcon({}, {}, true);
    qrButton(reopened.get())->click();
    EXPECT_TRUE(repository->loginUseOtherAccount(5)) << "a new button starts from the stored mode";
}

TEST_F(GameStateButtonTest, TheStartCaptionsReadInTheClientsLanguage)
{
    const struct
    {
        const char *catalogue;
        const char *start, *enter, *byCode;
    } languages[] = {
        {ZG_APPCONTROL_TEST_QM, "开始游戏", "进入游戏", "扫码登录游戏"},
        {ZG_APPCONTROL_TEST_EN_QM, "Play", "Enter game", "Play by code"},
    };
    for (const auto &language : languages) {
        SCOPED_TRACE(language.start);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromUtf8(language.catalogue)));
        // Qt asks the newest translator first, so this one wins over the suite's catalogue until
        // it is removed.
        QCoreApplication::installTranslator(&translator);
        const auto button = ownedButton(5);
        EXPECT_TRUE(showsCaption(button.get(), QString::fromUtf8(language.start)));
        button->setIcon(KivGameStateButton::captionPicture(QStringLiteral("start-game-ex")), {},
                        false);
        EXPECT_TRUE(showsCaption(button.get(), QString::fromUtf8(language.enter)));
        button->setIcon(KivGameStateButton::captionPicture(QStringLiteral("start-game-qrcode")), {},
                        false);
        EXPECT_TRUE(showsCaption(button.get(), QString::fromUtf8(language.byCode)));
        QCoreApplication::removeTranslator(&translator);
    }
}

// A state has one wording in plain and "-y38" form; the colour tells them apart, so "started" is
// white and "started-y38" gold.
TEST_F(GameStateButtonTest, EveryStateCaptionReadsInTheClientsLanguage)
{
    const QColor gold(0xFF, 0xE9, 0xB0);
    const struct
    {
        const char *name;
        const char *chinese, *english;
        bool groupStyle;
    } cases[] = {
        {"download", "下载游戏", "Download", false},
        {"started", "游戏中", "Running", false},
        {"started-y38", "游戏中", "Running", true},
        {"pause", "暂停下载", "Pause", false},
        {"continue-download", "继续下载", "CONTINUE", false},
        {"installing", "安装中", "Installing", false},
        {"offline_hover-y38", "移除", "Remove", true},
    };
    for (const bool chinese : {true, false}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(
            QString::fromUtf8(chinese ? ZG_APPCONTROL_TEST_QM : ZG_APPCONTROL_TEST_EN_QM)));
        QCoreApplication::installTranslator(&translator);
        const auto button = ownedButton(5);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const QString picture = KivGameStateButton::captionPicture(QLatin1String(c.name));
            EXPECT_TRUE(KivGameStateButton::isCaption(picture));
            button->setIcon(picture, {}, false);
            EXPECT_TRUE(showsCaption(button.get(),
                                     QString::fromUtf8(chinese ? c.chinese : c.english),
                                     c.groupStyle ? gold : QColor(Qt::white)));
        }
        QCoreApplication::removeTranslator(&translator);
    }
    // An unknown name is no caption, and neither is a file called download.svg in another folder,
    // although "download" is a caption name.
    EXPECT_FALSE(KivGameStateButton::isCaption(QStringLiteral(":/svg/svg/text/unknown.svg")));
    EXPECT_FALSE(KivGameStateButton::isCaption(QStringLiteral(":/svg/svg/download/download.svg")));
}

// After one turn on and one off, game 37 gets the enter caption with an animation, where game 5
// gets the start caption. Game 63 shows its own still icon at the first turn off already.
TEST_F(GameStateButtonTest, QrOffTurnImagesOfTheSpecialGames)
{
    const struct
    {
        int gameId;
        const char *text;
        const char *icon;
    } cases[] = {
        {37, "进入游戏", nullptr},
        {63, "开始游戏", ":/svg/svg/download/ic_startgame_jt41.svg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gameId);
        const auto button = ownedButton(c.gameId);
        button->setIcon({}, {}, true);
        // Recording the window as displayed stops the question, which is why the count stays 0.
        repository->setQrCodeQuestionWindowDisplayed(c.gameId);
        QSignalSpy question(games.get(), &MyGamesModel::sigShowQrCodeQuestionWindow);
        qrButton(button.get())->click();
        qrButton(button.get())->click();
        EXPECT_EQ(question.count(), 0);
        EXPECT_TRUE(showsCaption(button.get(), QString::fromUtf8(c.text)));
        if (c.icon)
            EXPECT_TRUE(showsIcon(button.get(), QLatin1String(c.icon)));
        else
            EXPECT_TRUE(playsAnimation(button.get()));
    }
}

class LimitedAccessTipPlacementTest : public GameStateButtonTest
{
protected:
    void SetUp() override
    {
        GameStateButtonTest::SetUp();
        // The three values together make game 7's page the one on screen; changing one of them
        // keeps the tip hidden.
        repository->setCurrentScene(1);
        repository->setLastGameId(kGame);
        games->setGamePageStage(4);
    }

    LimitedAccessTip *tip() const
    {
        return window ? window->findChild<LimitedAccessTip *>() : nullptr;
    }

    bool tipShown() const
    {
        LimitedAccessTip *t = tip();
        return t && t->isVisible();
    }

    // Centred below the button with a 4 px gap, in window coordinates. For a button at (100, 100)
    // and a tip 190 px wide this is x = 100 + (290 - 190) / 2 = 150 and y = 100 + 70 + 4 = 174.
    QPoint expectedTipPos() const
    {
        const QPoint topLeft = button->mapTo(window.get(), QPoint(0, 0));
        return {topLeft.x() + (button->width() - tip()->width()) / 2,
                topLeft.y() + button->height() + 4};
    }

    static constexpr int kGame = 7;
};

// Each later case changes one value of the first, so a wrong result points at one condition.
TEST_F(LimitedAccessTipPlacementTest, ShowsCentredUnderTheButtonOnlyOnThisGamesPage)
{
    const struct
    {
        const char *name;
        int scene;
        int stage;
        int lastGame;
        bool shown;
    } cases[] = {
        {"game-page", 1, 4, kGame, true},
        {"other-scene", 0, 4, kGame, false},
        {"pages-not-shown", 1, 3, kGame, false},
        {"other-last-game", 1, 4, 8, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set before the button exists, so it has to read the current values and
        // cannot wait for change signals.
        repository->setCurrentScene(c.scene);
        repository->setLastGameId(c.lastGame);
        games->setGamePageStage(c.stage);
        LogCapture log;
        KivGameStateButton *b = shownButton(kGame);
        b->updateGameStateButtonDisableClick(true);
        EXPECT_EQ(tipShown(), c.shown);
        EXPECT_EQ(
            log.count("[LimitedAccessTip] updateGameStateButtonDisableClick gameId=7 disable=true"),
            1);
        if (c.shown) {
            EXPECT_EQ(tip()->pos(), expectedTipPos());
            EXPECT_EQ(log.count("[LimitedAccessTip] show gameId=7 size="), 1);
        }
    }
}

// Signed out the tip may appear at once; signed in it needs an installation signal for this very
// game. A logout discards that, so a page switch alone no longer brings the tip back, and a login
// hides the tip too.
TEST_F(LimitedAccessTipPlacementTest, SignedInTheTipWaitsForTheGamesInstallation)
{
    signIn();
    KivGameStateButton *b = shownButton(kGame);
    b->updateGameStateButtonDisableClick(true);
    EXPECT_FALSE(tipShown());

    AppInfo other;
    other.app_id = 8;
    emit games->sigInstalledGame(other);
    emit games->sigSwitchToGamePage(kGame);
    EXPECT_FALSE(tipShown()) << "another game's installation changes nothing";

    AppInfo installed;
    installed.app_id = kGame;
    emit games->sigInstalledGame(installed);
    emit games->sigSwitchToGamePage(kGame);
    EXPECT_TRUE(tipShown());

    emit session->sigUserDidLogout();
    EXPECT_FALSE(tipShown());
    emit games->sigSwitchToGamePage(kGame);
    EXPECT_FALSE(tipShown());

    emit games->sigInstalledGame(installed);
    emit games->sigSwitchToGamePage(kGame);
    ASSERT_TRUE(tipShown());
    emit session->sigUserDidLogin(false, false);
    EXPECT_FALSE(tipShown());
}

// The disabled state is set once and lasts throughout. Each pair of steps hides the tip and brings
// it back, by game id, by page and by page stage.
TEST_F(LimitedAccessTipPlacementTest, SwitchingGamesAndPagesHidesAndRestoresTheTip)
{
    KivGameStateButton *b = shownButton(kGame);
    b->updateGameStateButtonDisableClick(true);
    ASSERT_TRUE(tipShown());
    const QPoint placed = tip()->pos();

    emit games->sigSwitchGame(8);
    EXPECT_FALSE(tipShown());
    emit games->sigSwitchGame(kGame);
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(tip()->pos(), placed);

    emit games->sigSwitchToOtherPage();
    EXPECT_FALSE(tipShown());
    emit games->sigSwitchToGamePage(kGame);
    EXPECT_TRUE(tipShown());

    games->setGamePageStage(3);
    EXPECT_FALSE(tipShown());
    games->setGamePageStage(4);
    EXPECT_TRUE(tipShown());
}

TEST_F(LimitedAccessTipPlacementTest, TheTipFollowsTheButtonWhenTheWindowChanges)
{
    window = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(window.get());
    button = ownedButton(kGame).release();
    // The layout centres the button, so resizing the window moves it and the tip has to follow.
    layout->addWidget(button, 0, Qt::AlignCenter);
    window->setGeometry(200, 200, 600, 400);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    button->updateGameStateButtonDisableClick(true);
    ASSERT_TRUE(tipShown());
    EXPECT_EQ(tip()->pos(), expectedTipPos());

    window->resize(900, 500);
    // The layout acts later, through the event loop. At 600 px the button starts at (600 - 290) /
    // 2 = 155, at 900 px at 305, so 200 tells the two apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->mapTo(window.get(), QPoint()).x() > 200; }));
    EXPECT_EQ(tip()->pos(), expectedTipPos());

    // Moving the window changes no coordinate inside it, so the tip must keep its place relative
    // to the button.
    window->move(50, 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(tip()->pos(), expectedTipPos());
}

TEST_F(LimitedAccessTipPlacementTest, ClearingTheDisabledStateHidesMaskAndTip)
{
    KivGameStateButton *b = shownButton(kGame);
    b->updateGameStateButtonDisableClick(true);
    ASSERT_TRUE(tipShown());
    const auto masks = b->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Finds the mask by the start of its style sheet. The pointer is used again after clearing, so
    // the mask must be hidden and not deleted.
    const auto mask = std::find_if(masks.begin(), masks.end(), [](QWidget *w) {
        return w->styleSheet().startsWith(QLatin1String("background-color: rgba(0, 0, 0, 25%)"));
    });
    ASSERT_NE(mask, masks.end());
    EXPECT_TRUE((*mask)->isVisible());
    // 242 px covers the main part and leaves the last 48 px, on the menu side, uncovered.
    EXPECT_EQ((*mask)->geometry(), QRect(0, 0, 242, 70));

    b->updateGameStateButtonDisableClick(false);
    EXPECT_FALSE((*mask)->isVisible());
    EXPECT_FALSE(tipShown());
}

// The tip belongs to the window and not to the button, so it dies with the first window while the
// moved button lives on. The button then has to make a new tip in the new window and not touch the
// old pointer.
TEST_F(LimitedAccessTipPlacementTest, ATipDestroyedWithItsWindowCountsAsNone)
{
    KivGameStateButton *b = shownButton(kGame);
    b->updateGameStateButtonDisableClick(true);
    ASSERT_TRUE(tipShown());

    auto second = std::make_unique<QWidget>();
    second->setGeometry(100, 100, 600, 400);
    b->setParent(second.get());
    b->move(40, 40);
    second->show();
    // Done only after the button has its new parent, or it would be deleted with the window.
    window.reset();
    b->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));

    auto *moved = second->findChild<LimitedAccessTip *>();
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->isVisible());
    const QPoint topLeft = b->mapTo(second.get(), QPoint());
    // 290 is the button's width, and 74 its height of 70 plus the gap of 4.
    EXPECT_EQ(moved->pos(), QPoint(topLeft.x() + (290 - moved->width()) / 2, topLeft.y() + 74));
    second.reset();
}

TEST_F(GameStateButtonTest, GalleryShots)
{
    const auto start = ownedButton(5);
    start->setIcon(KivGameStateButton::captionPicture(QStringLiteral("start-game")),
                   QStringLiteral(":/svg/svg/download/ic_startgame.svg"), true);
    // Appended, since replacing the style sheet would drop the button's own radius rule.
    start->setStyleSheet(start->styleSheet() + QStringLiteral("background-color:#DC1833;"));
    start->setQueuePosition(2);
    start->show();
    EXPECT_TRUE(saveShot(start.get(), QStringLiteral("KivGameStateButton-start")));

    const auto running = ownedButton(5);
    running->setIcon(KivGameStateButton::captionPicture(QStringLiteral("started")),
                     QStringLiteral(":/svg/svg/download/ic_startgame.svg"), false);
    running->setStyleSheet(running->styleSheet() + QStringLiteral("background-color:#3A3B3F;"));
    running->show();
    EXPECT_TRUE(saveShot(running.get(), QStringLiteral("KivGameStateButton-running")));

    const auto qr = ownedButton(6);
    qr->setStyleSheet(qr->styleSheet() + QStringLiteral("background-color:#DC1833;"));
    qr->setIcon({}, {}, true);
    qrButton(qr.get())->click();
    qr->show();
    EXPECT_TRUE(saveShot(qr.get(), QStringLiteral("KivGameStateButton-qrMode")));

    // The base fixture does not set this page state, and without it the tip would be missing from
    // the picture.
    repository->setCurrentScene(1);
    repository->setLastGameId(7);
    games->setGamePageStage(4);
    KivGameStateButton *disabled = shownButton(7);
    window->setStyleSheet(QStringLiteral("background:#1A1B1F;"));
    disabled->setStyleSheet(disabled->styleSheet() + QStringLiteral("background-color:#DC1833;"));
    disabled->updateGameStateButtonDisableClick(true);
    EXPECT_TRUE(saveShot(window.get(), QStringLiteral("KivGameStateButton-clicksDisabledWithTip")));
}

} // namespace
