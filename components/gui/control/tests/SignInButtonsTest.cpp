/*
 * Checks the sign-in rows, the self-drawn button and the link with an arrow, by reading their
 * child widgets and sending them pointer events. The avatar tests run a real download: a reply is
 * scripted on the local server, the row is given its address, the thread pool is drained, and
 * queued events then bring the result to the row. That order matters, because the icon changes
 * only once those events are processed. The last test puts the controls on one page and saves a
 * picture of it.
 */
#include "svgbutton/SignInButtons.h"
#include "AppIdentity.h"
#include "ControlStyle.h"
#include "ControlTestSupport.h"
#include "DevServer.h"
#include "KivLabels.h"
#include "KivSvgWidget.h"
#include "SandboxHome.h"
#include "SaveShot.h"
#include "svgbutton/GamePageButtons.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

namespace {

// Searches all descendants for an exact text and returns null when there is none, which the tests
// also use to prove that a label is absent.
QLabel *labelWithText(const QWidget *parent, const QString &text)
{
    for (QLabel *label : parent->findChildren<QLabel *>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

class SignInButtonsTest : public ControlTest
{
};

TEST_F(SignInButtonsTest, ChannelRowsShowTheChannelOrTheRememberedAccount)
{
    KivChannelLoginButton channel(1, QString(), false);
    // Pins the translation as different from the key, so the icon path below can be seen to come
    // from the key.
    EXPECT_EQ(kivTr("partner02_channel"), QStringLiteral("合作伙伴02"));
    EXPECT_EQ(channel.nameLabel()->text(), kivTr("partner02_channel"));
    EXPECT_EQ(channel.iconLabel()->size(), QSize(32, 32));
    EXPECT_EQ(channel.iconLabel()->styleSheet(),
              QStringLiteral("border-image: url(:/svg/svg/qrcode/partner02_channel.svg);"));
    EXPECT_EQ(channel.size(), QSize(316, 72));
    // The delete button and the hint belong to remembered accounts only, so this row must not even
    // create them.
    EXPECT_EQ(channel.findChild<QPushButton *>(QStringLiteral("deleteAccountPushButton")), nullptr);
    EXPECT_EQ(labelWithText(&channel, kivTr("last_remember_account")), nullptr);
    EXPECT_EQ(channel.focusPolicy(), Qt::NoFocus);

    // With true as the last argument the row shows the account in place of the channel name, a 48
    // pixel icon instead of 32, the hint and a delete button.
    KivChannelLoginButton remembered(11, QStringLiteral("187****1234"), true);
    EXPECT_EQ(remembered.nameLabel()->text(), QStringLiteral("187****1234"));
    EXPECT_EQ(remembered.iconLabel()->size(), QSize(48, 48));
    EXPECT_TRUE(remembered.iconLabel()->styleSheet().contains(QLatin1String("orlimar_channel.svg")))
        << "the key, not its translation";
    const QLabel *hint = labelWithText(&remembered, kivTr("last_remember_account"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->height(), 18);
    auto *remove = remembered.findChild<QPushButton *>(QStringLiteral("deleteAccountPushButton"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->focusPolicy(), Qt::NoFocus);
    QSignalSpy deleted(&remembered, &KivChannelLoginButton::deleteAccountButtonClicked);
    // click() works on a button that was never shown, so the row needs no window.
    remove->click();
    EXPECT_EQ(deleted.count(), 1);

    remembered.setText(QStringLiteral("renamed"));
    EXPECT_EQ(remembered.nameLabel()->text(), QStringLiteral("renamed"));
    // Adding or removing a channel means changing this count too.
    EXPECT_EQ(KivChannelLoginButton::channelKeys().size(), 14);
}

// Avatars come over real HTTP from the local platform server; the downloader keeps its cache in
// the home's images folder.
class ChannelAvatarTest : public SandboxHomeTest
{
protected:
    // The base class is SandboxHomeTest, so the set-up shared by the control tests is called here
    // explicitly.
    static void SetUpTestSuite() { ControlTest::SetUpTestSuite(); }

    void SetUp() override
    {
        // The sandboxed home has to be in place before anything can write to the images folder.
        SandboxHomeTest::SetUp();
        platform::setApplicationNames();
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // a server.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    }

    // Scripts one reply and returns its address. With a name in hold, the server keeps the reply
    // back until release() is called with that name; by default it answers at once.
    QString serve(const QByteArray &path, int status, const QByteArray &body,
                  const QString &hold = {})
    {
        DevServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.hold = hold;
        server.script("GET", path, reply);
        return server.httpUrl(QString::fromLatin1(path));
    }

    // Lets every fetch on the thread pool end and delivers its result on this thread.
    static void finishDownloads()
    {
        // On a timeout this leaves only this helper, not the calling test, which then goes on and
        // reports its own failures.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        // Handling one queued result can post further events, hence several turns. Deferred
        // deletions are sent separately because processEvents() alone does not deliver them here.
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    static QByteArray png()
    {
        // Larger than the 48 pixel icon, so that the size check on the row proves the picture was
        // scaled.
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(QColor(27, 145, 255));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    DevServer server;
};

TEST_F(ChannelAvatarTest, ADecodedAvatarReplacesTheIconAndAFailureKeepsIt)
{
    // The two failures differ in kind: one is an HTTP error, the other a good status with a body
    // that no image reader accepts. Each case has its own path, so nothing cached for one can
    // answer another.
    struct Case
    {
        const char *name;
        QByteArray path;
        int status;
        QByteArray body;
        bool replaced;
    } cases[] = {
        {"avatar", "/avatar/a1.png", 200, png(), true},
        {"not-found", "/avatar/a2.png", 404, "missing", false},
        {"undecodable", "/avatar/a3.png", 200, "these bytes are no picture", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KivChannelLoginButton row(11, QStringLiteral("187****1234"), true);
        // Taken before the download starts, to compare with after a failure.
        const QString icon = row.iconLabel()->styleSheet();
        row.setIconUrl(serve(c.path, c.status, c.body));
        finishDownloads();
        EXPECT_EQ(server.requestsTo(c.path).size(), 1);
        const QPixmap shown = row.iconLabel()->pixmap(Qt::ReturnByValue);
        EXPECT_EQ(!shown.isNull(), c.replaced);
        // The built-in icon is a border image in the style sheet, so an avatar has to clear the
        // sheet or both would be drawn.
        EXPECT_EQ(row.iconLabel()->styleSheet(), c.replaced ? QString() : icon);
        if (c.replaced) {
            EXPECT_EQ(shown.size(), QSize(48, 48));
        }
    }
    KivChannelLoginButton row(11, QString(), true);
    row.setIconUrl(QString());
    finishDownloads();
    // One request for each of the three cases above; the server lives through the whole test, so a
    // fourth would show here.
    EXPECT_EQ(server.requests().size(), 3) << "an empty address fetches nothing";
}

TEST_F(ChannelAvatarTest, ARowDestroyedBeforeTheReplyDropsTheResult)
{
    // Held by pointer so that the row can be destroyed in the middle of the download.
    auto row = std::make_unique<KivChannelLoginButton>(11, QStringLiteral("187****1234"), true);
    row->setIconUrl(serve("/avatar/held.png", 200, png(), QStringLiteral("avatar-held")));
    // Makes sure the request has reached the server. Without this wait the row could be gone
    // before its fetch was under way, and the late reply would not be tested.
    ASSERT_TRUE(server.waitHeld(QStringLiteral("avatar-held")));
    row.reset();
    server.release(QStringLiteral("avatar-held"));
    finishDownloads(); // no crash
    EXPECT_EQ(server.requestsTo("/avatar/held.png").size(), 1);
}

// Sends a release with a chosen global position to the widget, even if the point lies outside it,
// as happens when a pressed widget holds the mouse. The local position is derived from the global
// one so that the two agree.
void releaseAt(QWidget *widget, QPoint global)
{
    QMouseEvent event(QEvent::MouseButtonRelease, widget->mapFromGlobal(global), global,
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(SignInButtonsTest, SelfDrawnButtonElidesOnceAndFollowsThePointer)
{
    const QString longText = QStringLiteral("Sign in with another account of this device");
    KivSelfDrawPushButton elided(100, longText);
    EXPECT_EQ(elided.size(), QSize(100, 32));
    // U+2026 is the ellipsis character. The full text goes into the tool tip only when it was
    // shortened, as the short button below shows.
    EXPECT_TRUE(elided.shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(elided.toolTip(), longText);
    KivSelfDrawPushButton shortText(100, QStringLiteral("登录"));
    EXPECT_EQ(shortText.shownText(), QStringLiteral("登录"));
    EXPECT_TRUE(shortText.toolTip().isEmpty());

    // The button needs a parent larger than itself, so that there is room for a release outside
    // it.
    QWidget parent;
    auto *button = new KivSelfDrawPushButton(100, QStringLiteral("登录"), &parent);
    button->move(10, 10);
    parent.resize(200, 100);
    parent.show();
    // The button covers x from 10 to 109 and y from 10 to 41, so (150, 80) is outside and (20, 20)
    // inside. The states seen here are 0 at rest, 1 under the pointer and 2 pressed.
    struct Case
    {
        const char *name;
        QPoint releaseAt; // in the parent
        int state;
    } cases[] = {{"release-outside", {150, 80}, 0}, {"release-inside", {20, 20}, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sendPress(button);
        EXPECT_EQ(button->state(), 2);
        releaseAt(button, parent.mapToGlobal(c.releaseAt));
        EXPECT_EQ(button->state(), c.state);
    }
    // The last case left the button in state 1, so this checks a real change back to 0.
    sendLeave(button);
    EXPECT_EQ(button->state(), 0);
    sendEnter(button);
    EXPECT_EQ(button->state(), 1);
}

TEST_F(SignInButtonsTest, GameItemLinkLightsTextAndArrowTogetherWithoutEcho)
{
    KivGameItemButton link(kivTr("view-detail"), 14, 20);
    EXPECT_EQ(link.objectName(), QStringLiteral("gameItemButton"));
    // Arrow, text and a gap of 4: a text 60 pixels wide gives 20 + 60 + 4 = 84 by 20.
    EXPECT_EQ(link.size(), QSize(20 + link.textLabel()->sizeHint().width() + 4, 20));
    const QString normal = link.textLabel()->styleSheet();
    EXPECT_TRUE(normal.contains(QLatin1String("font-size: 14px")));
    QSignalSpy labelIn(link.textLabel(), &KivHoverLabel::hoverIn);
    QSignalSpy arrowIn(link.arrow(), &KivSvgWidget::hoverIn);

    // Only the arrow receives the event; the label must light up because the link passes the hover
    // on.
    sendEnter(link.arrow());
    EXPECT_TRUE(link.textLabel()->styleSheet().contains(QLatin1String("underline")));
    EXPECT_EQ(arrowIn.count(), 1);
    // If the label passed the hover back to the arrow in turn, the counts would go beyond 1.
    EXPECT_EQ(labelIn.count(), 1) << "each side once, no echo";

    sendLeave(&link);
    EXPECT_EQ(link.textLabel()->styleSheet(), normal);
    sendEnter(&link);
    EXPECT_TRUE(link.textLabel()->styleSheet().contains(QLatin1String("underline")));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    // The hover was entered on the link but is left through its label: leaving either part ends it
    // for both.
    sendLeave(link.textLabel());
    EXPECT_EQ(link.textLabel()->styleSheet(), normal);

    link.setTextAndFit(QStringLiteral("a much longer link text"), 30, 24);
    // The last argument is the new arrow size, so 24 replaces 20 in both width and height.
    EXPECT_EQ(link.size(), QSize(24 + link.textLabel()->sizeHint().width() + 4, 24));
    EXPECT_EQ(link.textLabel()->styleSheet(), normal) << "the font size argument is not used";
}

TEST_F(SignInButtonsTest, Gallery)
{
    auto page = std::make_unique<QWidget>();
    page->setObjectName(QStringLiteral("galleryPage"));
    // The id selector keeps the dark background on the page itself; a bare declaration would
    // spread to its children.
    page->setStyleSheet(QStringLiteral("#galleryPage{background:#242529}"));
    // Has a plain widget paint the background its style sheet gives it.
    page->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    // The layout makes each row a child of the page, so the unique_ptr frees them all.
    column->addWidget(new KivChannelLoginButton(1, QString(), false));
    column->addWidget(new KivChannelLoginButton(11, QStringLiteral("187****1234"), true));
    column->addWidget(new KivChannelLoginButton(12, QString(), false));
    column->addWidget(new KivSelfDrawPushButton(
        100, QStringLiteral("Sign in with another account of this device")));
    column->addWidget(new KivGameItemButton(kivTr("view-detail"), 14, 20));
    auto *check = new TitleCheckBox(QStringLiteral("自动更新"));
    check->setChecked(true);
    column->addWidget(check);
    page->show();
    // Passes when the picture is saved; its content is not compared with anything.
    EXPECT_TRUE(
        saveShot(page.get(), QStringLiteral("SignIn_channel_rows_selfdrawn_link_checkbox")));
}

} // namespace
