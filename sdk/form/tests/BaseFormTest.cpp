// The form base: its flags, owner following, hit tests, click-through, maximise refusal and DPI.
#include "FormTestSupport.h"

#include "LogPipe.h"
#include "controls.h"
#include "text_translator.h"
#include "tolv_imp.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QCursor>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Tolv_DuiLib;
using formtest::GameWindow;
using formtest::HasLine;
using formtest::TestForm;
using formtest::WaitFor;

// On the 200 px width the caption row holds the button at 0-40, the label at 40-100, the edit at
// 100-160 and the plain control at 160-200. The body button fills the area below y 30. The points
// used in the hit and click tests rely on these ranges.
const QByteArray kCaptionLayout
    = "<Window size=\"200,100\" caption=\"0,0,0,30\">"
      "<VerticalLayout name=\"root\" bkcolor=\"#FFFFFFFF\">"
      "<HorizontalLayout height=\"30\">"
      "<Button name=\"capbtn\" width=\"40\"/><Label name=\"caplabel\" width=\"60\"/>"
      "<Edit name=\"capedit\" width=\"60\"/><Control name=\"capplain\"/>"
      "</HorizontalLayout>"
      "<Button name=\"body\"/>"
      "</VerticalLayout></Window>";
// The 4 px size box overlaps the top of the 30 px caption, so a point such as (100, 1) lies in
// both and shows which one wins.
const QByteArray kSizeBoxLayout = "<Window size=\"200,100\" sizebox=\"4,4,4,4\" caption=\"0,0,0,30\">"
                                  "<VerticalLayout name=\"root\"/></Window>";

// Encodes a plain green square as an icon file in memory. The side length is what a test later
// recognises the icon by.
QByteArray IconBytes(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "ico").write(image);
    return bytes;
}

class BaseFormTest : public ::testing::Test
{
protected:
    // Nothing is left for the log thread to write at exit.
    void TearDown() override { m_log.lines(); }

    // Stands in for the skin files while a test runs. The two icons differ in size, 32 and 16 px,
    // so a window icon can be traced back to both files.
    formtest::ScopedFixtureSkin m_skin{{{"layout/caption.xml", kCaptionLayout},
                                        {"layout/sizebox.xml", kSizeBoxLayout},
                                        {"img/game.ico", IconBytes(32)},
                                        {"img/game_small.ico", IconBytes(16)}}};
    LogPipe m_log;
};

// Client points are relative to the form, while hit-test messages and the cursor use screen
// coordinates.
QPoint Global(BaseForm &form, QPoint client)
{
    return form.GetWidget()->mapToGlobal(client);
}

// Flags are bits that add up: 18 is 2 + 16, fixed and without a shadow. Flag 2 clears the caption,
// and flag 4 gives no shadow even without 16. Flag 1 makes the form topmost on its own, but 1 + 16
// isn't topmost and logs a line instead.
TEST_F(BaseFormTest, FlagsChooseShadowCaptionTopmostAndChildStyle)
{
    struct Case
    {
        const char *name;
        std::uint32_t flags;
        bool shadow;
        bool captionCleared;
        bool topmost;
        // A line the log must contain after creation; null means that the log isn't checked for
        // this case.
        const char *line;
    };
    const Case cases[] = {
        {"topmost with shadow", 1, true, false, true, "SetWindowPos OK"},
        {"fixed and centred", 2, true, true, false, nullptr},
        {"child window", 4, false, false, false, "start CheckAndResetParentClipChildren timer"},
        {"no shadow", 16, false, false, false, nullptr},
        {"small pop-up", 18, false, true, false, nullptr},
        {"topmost without shadow", 1 + 16, false, false, false, "child window is not top most."},
    };
    GameWindow game;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reads away what earlier cases logged, so a line found below comes from this case.
        m_log.lines();
        TestForm form(QStringLiteral("layout/caption.xml"));
        // Set before creation, because the shadow, the caption and the styles checked below are
        // already settled when CreateOver returns.
        form.SetFormFlags(c.flags);
        const std::uint32_t style = (c.flags & BaseForm::kFlagChildWindow)
                                        ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                        : WS_OVERLAPPEDWINDOW;
        ASSERT_TRUE(form.CreateOver(game.Handle(), style));
        EXPECT_EQ(form.GetShadow().IsCreated(), c.shadow);
        // A caption rectangle of height 0 leaves no area to drag the form by, which is how a fixed
        // form stays in its place.
        EXPECT_EQ(form.GetPaintManager().GetCaptionRect().height() == 0, c.captionCleared);
        EXPECT_EQ(bool(form.GetExStyle() & WS_EX_TOPMOST), c.topmost);
        EXPECT_EQ(form.IsChildWindow(), bool(c.flags & BaseForm::kFlagChildWindow));
        // The frame bits go; the clip bits are kept in the style word.
        EXPECT_EQ(form.GetStyle() & 0xC50000u, 0u);
        EXPECT_TRUE(form.GetStyle() & WS_CLIPCHILDREN);
        if (c.line) {
            EXPECT_TRUE(HasLine(m_log.lines(), c.line)) << c.line;
        }
    }
}

TEST_F(BaseFormTest, WindowTakesTheGameIconsOfTheSkin)
{
    GameWindow game;
    TestForm form(QStringLiteral("layout/caption.xml"));
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    // One QIcon can hold several pictures. Both sizes must be in it, so neither the large nor the
    // small icon file may be left out.
    const QList<QSize> sizes = form.GetWidget()->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
}

TEST_F(BaseFormTest, FixedFormIsCentredAgainWhenTheOwnerMoves)
{
    GameWindow game(QRect(100, 100, 800, 600));
    TestForm form(QStringLiteral("layout/caption.xml"));
    form.SetFormFlags(BaseForm::kFlagFixedCentred | BaseForm::kFlagNoShadow);
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    form.CenterWindow();
    form.ShowDisablingOwner(true, true);
    // The owner's centre is (100 + 400, 100 + 300) = (500, 400), and half of the 200x100 form is
    // taken off: (400, 350).
    EXPECT_EQ(form.GetWidget()->pos(), QPoint(400, 350));

    game.move(300, 200);
    QPoint expected;
    // The move reaches the form through the event loop, and the window system may place the owner
    // slightly differently, so the expected point is worked out anew on each try. An owner at
    // exactly (300, 200) would give (600, 450).
    EXPECT_TRUE(WaitFor([&] {
        const QRect owner = game.windowHandle()->geometry();
        expected = QPoint((2 * owner.left() + owner.width()) / 2 - 100,
                          (2 * owner.top() + owner.height()) / 2 - 50);
        // Before the move takes effect the form is already centred on the old place. Without the
        // check on the owner's left edge, the wait would succeed at once and prove nothing.
        return owner.left() > 200 && form.GetWidget()->pos() == expected;
    })) << form.GetWidget()->pos().x() << "," << form.GetWidget()->pos().y();
}

TEST_F(BaseFormTest, FormFollowsTheOwnerHidingShowingAndMinimising)
{
    GameWindow game;
    TestForm form(QStringLiteral("layout/caption.xml"));
    form.SetFormFlags(BaseForm::kFlagNoShadow);
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    form.ShowDisablingOwner(true, true);
    QWidget *widget = form.GetWidget();
    ASSERT_TRUE(widget->isVisible());

    game.hide();
    EXPECT_TRUE(WaitFor([&] { return !widget->isVisible(); }));
    game.show();
    EXPECT_TRUE(WaitFor([&] { return widget->isVisible(); }));

    // Shown while the owner is minimised: hidden until the owner is restored, then centred.
    form.ShowWindow(false);
    game.showMinimized();
    // Minimising is reported by the window system with a delay. Showing the form before that would
    // test an owner that still counts as open.
    ASSERT_TRUE(WaitFor([&] {
        return game.windowHandle()->windowStates() & Qt::WindowMinimized;
    }));
    form.ShowDisablingOwner(true, true);
    // The request to show is remembered and not refused: the form stays hidden on the owner's
    // account and appears by itself after showNormal().
    EXPECT_TRUE(form.IsHiddenByOwner());
    EXPECT_FALSE(widget->isVisible());
    game.showNormal();
    EXPECT_TRUE(WaitFor([&] { return widget->isVisible(); }));
    const QRect owner = game.windowHandle()->geometry();
    EXPECT_EQ(widget->pos(), QPoint((2 * owner.left() + owner.width()) / 2 - widget->width() / 2,
                                    (2 * owner.top() + owner.height()) / 2 - widget->height() / 2));
}

TEST_F(BaseFormTest, ShowingDisablesTheOwnerUntilTheFormCloses)
{
    GameWindow game;
    TestForm form(QStringLiteral("layout/caption.xml"));
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    // With false as the first argument the owner is disabled at once. The form has to enable it
    // again when it closes, or the game would stay without input.
    form.ShowDisablingOwner(false, true);
    EXPECT_FALSE(game.isEnabled());
    EXPECT_TRUE(HasLine(m_log.lines(), "owner window disabled"));

    form.CloseForm(0);
    // CloseForm only starts the close. The final message marks its end, and by then the owner must
    // be enabled and the form's threads stopped.
    EXPECT_TRUE(WaitFor([&] { return form.finalMessages == 1; }));
    EXPECT_TRUE(game.isEnabled());
    EXPECT_FALSE(form.IsNetThreadRunning());
    EXPECT_FALSE(form.HasPollThread());
}

TEST_F(BaseFormTest, ModalShowOverADisabledOwnerClosesAtOnce)
{
    GameWindow game;
    game.setEnabled(false);
    TestForm form(QStringLiteral("layout/caption.xml"));
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    // An owner that is already disabled can't be blocked again, so the modal call gives up with -1
    // and doesn't enter its loop. The next check doesn't wait: the form is finished by the time
    // the call returns.
    EXPECT_EQ(form.ShowModal(false), -1);
    EXPECT_EQ(form.finalMessages, 1);
}

// With a 4 px size box on 200x100, x 198 is past 196 and y 98 past 96, which gives the right and
// bottom edges. The box wins over the caption at (100, 1). Inside the caption a button stays
// clickable, while a label or a plain control drags the window.
TEST_F(BaseFormTest, HitTestGivesSizeBoxCaptionAndClient)
{
    struct Case
    {
        const char *layout;
        QPoint point;
        LRESULT hit;
    };
    const Case cases[] = {
        {"layout/sizebox.xml", {1, 1}, HTTOPLEFT},
        {"layout/sizebox.xml", {100, 1}, HTTOP},
        {"layout/sizebox.xml", {198, 1}, HTTOPRIGHT},
        {"layout/sizebox.xml", {1, 50}, HTLEFT},
        {"layout/sizebox.xml", {198, 50}, HTRIGHT},
        {"layout/sizebox.xml", {1, 98}, HTBOTTOMLEFT},
        {"layout/sizebox.xml", {100, 98}, HTBOTTOM},
        {"layout/sizebox.xml", {198, 98}, HTBOTTOMRIGHT},
        {"layout/caption.xml", {10, 10}, HTCLIENT},   // a button in the caption
        {"layout/caption.xml", {60, 10}, HTCAPTION},  // a label in the caption
        {"layout/caption.xml", {170, 10}, HTCAPTION}, // a plain control in the caption
        {"layout/caption.xml", {100, 60}, HTCLIENT},  // below the caption
    };
    GameWindow game;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " at " + std::to_string(c.point.x()) + ","
                     + std::to_string(c.point.y()));
        TestForm form(QString::fromLatin1(c.layout));
        form.SetFormFlags(BaseForm::kFlagNoShadow);
        ASSERT_TRUE(form.CreateOver(game.Handle()));
        form.ShowDisablingOwner(true, true);
        // WM_NCHITTEST carries screen coordinates, hence the conversion from the client point.
        EXPECT_EQ(form.SendMessage(WM_NCHITTEST, 0, MakePointParam(Global(form, c.point))), c.hit);
    }
}

// The click that activates the form would otherwise be lost, so the form raises the press itself
// during WM_ACTIVATE. In the caption this is limited to certain controls: the edit at x 120 hears
// nothing.
TEST_F(BaseFormTest, ActivatingClickReachesOnlyButtonsOptionsAndTextsInTheCaption)
{
    struct Case
    {
        QPoint point;
        const char *heard; // what the press and release raise; empty: nothing
    };
    const Case cases[] = {
        {{10, 10}, "setfocus:capbtn,click:capbtn"}, // a button inside the caption is pressed
        {{120, 10}, ""},                             // an edit inside the caption is not
        {{100, 60}, "setfocus:body,click:body"},     // outside the caption every control is
    };
    GameWindow game;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.heard);
        TestForm form(QStringLiteral("layout/caption.xml"));
        form.SetFormFlags(BaseForm::kFlagNoShadow);
        ASSERT_TRUE(form.CreateOver(game.Handle()));
        form.ShowDisablingOwner(true, true);
        // WM_ACTIVATE carries no position, so the real cursor has to stand on the control before
        // the message is sent.
        QCursor::setPos(Global(form, c.point));
        form.SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
        // Unlike the hit test, a button message carries client coordinates, so the point is passed
        // unconverted. The release completes the click if the activation pressed a control; for
        // the edit nothing was pressed and no click follows.
        form.SendMessage(WM_LBUTTONUP, 0, MakePointParam(c.point));
        // Other notifications are dropped, but the order is kept: focus must come before the
        // click.
        QStringList heard = form.notifications.filter(QRegularExpression("^(click|setfocus):"));
        EXPECT_EQ(heard.join(',').toStdString(), c.heard);
    }
}

TEST_F(BaseFormTest, MaximiseRequestsAreRefusedWhateverTheirLowBits)
{
    GameWindow game;
    TestForm form(QStringLiteral("layout/caption.xml"));
    form.SetFormFlags(BaseForm::kFlagNoShadow);
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    form.ShowDisablingOwner(true, true);
    // Windows uses the low four bits of a WM_SYSCOMMAND value internally, so SC_MAXIMIZE can
    // arrive as 0xF030, 0xF032 or 0xF03F. A plain comparison with SC_MAXIMIZE would let the last
    // two through.
    for (WPARAM low : {0u, 2u, 0xFu}) {
        EXPECT_EQ(form.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE | low, 0), 0);
        EXPECT_FALSE(form.GetWidget()->isMaximized());
    }
    // Minimising must still work, which shows that the form refuses maximising and not system
    // commands in general.
    form.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(form.GetWidget()->isMinimized());
}

TEST_F(BaseFormTest, DpiComesFromTheForcedZoomAndScalesTheLayout)
{
    struct Case
    {
        int zoom;
        int dpi;
        int scale;
    };
    // The DPI is 96 times the scale: 125 % gives 120 and 150 % gives 144. A zoom of 110 isn't used
    // as 105.6 but goes up to the 125 % step, and 0 leaves the plain 96.
    const Case cases[] = {{0, 96, 100}, {125, 120, 125}, {150, 144, 150}, {110, 120, 125}};
    GameWindow game;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zoom);
        // Must be in force before the form is created, since the scale is already applied when
        // CreateOver returns. It ends with each round, so no case inherits the zoom of the one
        // before.
        formtest::ScopedForceZoom zoom(c.zoom);
        m_log.lines();
        TestForm form(QStringLiteral("layout/caption.xml"));
        form.SetFormFlags(BaseForm::kFlagNoShadow);
        ASSERT_TRUE(form.CreateOver(game.Handle()));
        EXPECT_EQ(form.GetPaintManager().GetScale(), c.scale);
        // At 125 % the 200x100 layout becomes 250x125.
        EXPECT_EQ(form.GetWidget()->size(), QSize(200, 100) * c.scale / 100);
        EXPECT_TRUE(HasLine(m_log.lines(), "set current DPI for Tolv as [" + std::to_string(c.dpi)
                                               + "]"));
    }
}

TEST_F(BaseFormTest, MissingLayoutClosesTheForm)
{
    GameWindow game;
    TestForm form(QStringLiteral("layout/none.xml"));
    // Creation succeeds even without a layout, and the form closes afterwards through the event
    // loop. A true result is therefore no proof that the form will stay.
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    EXPECT_TRUE(WaitFor([&] { return form.finalMessages == 1; }));
}

TEST_F(BaseFormTest, LinksSplitIntoActionAndArguments)
{
    struct Case
    {
        const char *target;
        const char *action;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"open::https://a.test/x::2", "open", {"https://a.test/x", "2"}},
        {"close", "close", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        CTextUI text;
        text.SetText(QStringLiteral("<a %1>go</a>").arg(QLatin1String(c.target)));
        TNotifyUI msg;
        msg.sType = QStringLiteral("link");
        msg.pSender = &text;
        std::string link;
        std::string action;
        std::vector<std::string> args;
        ASSERT_TRUE(BaseForm::OnLinkClicked(msg, link, action, args));
        EXPECT_EQ(link, c.target);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(args, c.args);
    }
    // A notification of another type is turned down with false, and the caller's link string keeps
    // what it held.
    TNotifyUI click;
    click.sType = QStringLiteral("click");
    std::string link = "kept";
    std::string action;
    std::vector<std::string> args;
    EXPECT_FALSE(BaseForm::OnLinkClicked(click, link, action, args));
    EXPECT_EQ(link, "kept");
}

TEST_F(BaseFormTest, ImagesRegisterUnderTheirNetworkNames)
{
    GameWindow game;
    TestForm form(QStringLiteral("layout/caption.xml"));
    ASSERT_TRUE(form.CreateOver(game.Handle()));
    // The name is the prefix followed by the MD5 of the address in hex. The same address and
    // prefix give the same name, so a control can refer to a picture before it has been loaded.
    const QString name = BaseForm::MakeNetImageName("https://a.test/i.png", "epay_icon_");
    EXPECT_EQ(name, QStringLiteral("epay_icon_") + QCryptographicHash::hash(
                                                      "https://a.test/i.png", QCryptographicHash::Md5)
                                                      .toHex());
    // An empty name, empty data and bytes that can't be decoded are refused. The last two use the
    // name that succeeds below, so a failed attempt doesn't block a later good one.
    EXPECT_FALSE(form.AddImageToPm(QString(), QByteArray("x")));
    EXPECT_FALSE(form.AddImageToPm(name, QByteArray()));
    EXPECT_FALSE(form.AddImageToPm(name, QByteArray("not an image")));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    EXPECT_TRUE(form.AddImageToPm(name, png));
    EXPECT_NE(form.GetPaintManager().GetImage(name), nullptr);
}

TEST_F(BaseFormTest, TranslatorIsHandedOverOnce)
{
    struct Translator : ITextTranslator
    {
        bool SetLanguage(const std::u16string &) override { return true; }
        void AddText(const std::u16string &, const std::u16string &, const std::u16string &) override
        {}
        std::u16string Translate(const std::u16string &id, bool) override { return id; }
    };
    // The form is given plain pointers, so both translators are declared before it and outlive it.
    Translator first;
    Translator second;
    TestForm form(QStringLiteral("layout/caption.xml"));
    EXPECT_TRUE(form.SetTextTranslator(&first));
    // The second call is refused and the first translator stays in use; it is neither replaced nor
    // chained.
    EXPECT_FALSE(form.SetTextTranslator(&second));
    EXPECT_EQ(form.GetPaintManager().GetTextTranslator(), &first);
}

} // namespace
