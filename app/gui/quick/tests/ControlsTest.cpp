// The shared QML controls: the buttons' pictures and backgrounds under the pointer, the search
// bar's reports, the waiting animation only while shown, the slide view's links, and a gallery.
#include "DialogTest.h"
#include "LinkRecorder.h"
#include "QmlHost.h"
#include "SaveShot.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Pictures that the rich button case hands to the hovered, pressed and checked slots of one
// button. Each differs from the others, so an address read back from imgSrc tells which state won.
constexpr char kHovered[] = "qrc:/svg/svg/component/ic_indicator_hover.svg";
constexpr char kPressed[] = "qrc:/svg/svg/component/ic_close.svg";
constexpr char kChecked[] = "qrc:/svg/svg/ic/ic_window_close.svg";

} // namespace

// Each case builds its own window with show(), drives it with events or property writes, and looks
// at named items with findItem() or read(). The window is a local of the case and the host a
// member, so the window goes before the engine it runs on.
class ControlsTest : public DialogTest
{
protected:
    // Any QML warning left in the host fails the case, even when its own expectations held. A
    // binding error or a missing picture that the engine reports is therefore caught without a
    // check in each case.
    void TearDown() override { EXPECT_TRUE(host.warnings().isEmpty()) << host.warnings().join('\n').toStdString(); }

    // A window over `body` (QML items), with the controls' folders imported.
    std::unique_ptr<QQuickView> show(const QByteArray &body, QSize size = {400, 300})
    {
        // The folder imports are relative, and they resolve against the address passed below,
        // under qrc:/qml/qml/component/. Changing that address breaks every import here. The body
        // lands inside one Rectangle, so it can hold several sibling items.
        const QByteArray qml = "import QtQuick 2.15\n"
                               "import \"button\"\nimport \"label\"\nimport \"loading\"\n"
                               "import \"searchbar\"\nimport \"slider\"\nimport \"menu\"\n"
                               "import \"dialog\"\nimport \"text\"\n"
                               "Rectangle { color: \"#202124\"\n"
                               + body + "\n}\n";
        // A null view comes back when the QML does not compile or the window is not exposed in
        // time. The EXPECT prints the collected errors but does not stop the case, so callers
        // still assert on the view before using it.
        auto view = host.showInline(qml, QUrl("qrc:/qml/qml/component/ControlsTest.qml"), size);
        EXPECT_TRUE(view) << host.warnings().join('\n').toStdString();
        return view;
    }

    // A name that is not found fails the case and yields an invalid QVariant instead of a null
    // dereference, so the remaining expectations still run and print their own results.
    static QVariant read(QQuickView &view, const char *objectName, const char *property)
    {
        QQuickItem *item = findItem(view.rootObject(), objectName);
        EXPECT_TRUE(item) << objectName;
        return item ? item->property(property) : QVariant();
    }

    QmlHost host;
};

TEST_F(ControlsTest, IconSelectedButtonWithoutASelectedPictureKeepsItsPictureAndShowsTheSelection)
{
    // Only the second button names a selected picture. The first covers the fallback: selecting it
    // must leave its picture alone and show in the background instead.
    auto view = show(R"(
        IconSelectedButton { objectName: "plain"; width: 40; height: 40
            imgSrc: "qrc:/svg/svg/component/ic_close.svg" }
        IconSelectedButton { objectName: "swapping"; x: 50; width: 40; height: 40
            imgSrc: "qrc:/svg/svg/component/ic_close.svg"
            selectedImgSrc: "qrc:/svg/svg/component/ic_indicator_hover.svg" })");
    ASSERT_TRUE(view);
    // The function is declared in QML, so it is called by name and its argument travels as a
    // QVariant; a plain bool argument would not match the signature.
    for (const char *name : {"plain", "swapping"})
        QMetaObject::invokeMethod(findItem(view->rootObject(), name), "setSelected", Q_ARG(QVariant, true));

    EXPECT_EQ(read(*view, "plain", "shownImgSrc").toString(), "qrc:/svg/svg/component/ic_close.svg");
    // Qt reads eight hex digits as alpha first, so this is white with alpha 0x32, which is 50 of
    // 255 or about a fifth opaque.
    EXPECT_EQ(read(*view, "plain", "color").value<QColor>(), QColor("#32ffffff"));
    EXPECT_EQ(read(*view, "swapping", "shownImgSrc").toString(),
              "qrc:/svg/svg/component/ic_indicator_hover.svg");

    QMetaObject::invokeMethod(findItem(view->rootObject(), "swapping"), "setSelected",
                              Q_ARG(QVariant, false));
    EXPECT_EQ(read(*view, "swapping", "shownImgSrc").toString(), "qrc:/svg/svg/component/ic_close.svg");
    EXPECT_EQ(read(*view, "swapping", "color").value<QColor>(), QColor(Qt::transparent));
}

TEST_F(ControlsTest, ACheckedRichButtonKeepsItsCheckedPictureUnderThePointer)
{
    auto view = show(R"(
        SvgButtonRich { objectName: "rich"; x: 20; y: 20; width: 40; height: 40; checkable: true
            imgSrcNormal: "qrc:/svg/svg/component/ic_indicator_normal.svg"
            imgSrcHovered: "qrc:/svg/svg/component/ic_indicator_hover.svg"
            imgSrcPressed: "qrc:/svg/svg/component/ic_close.svg"
            imgSrcChecked: "qrc:/svg/svg/ic/ic_window_close.svg" })");
    ASSERT_TRUE(view);
    QQuickItem *rich = findItem(view->rootObject(), "rich");
    // The button starts at (20, 20) and is 40 by 40, so the centre is (40, 40) in the window,
    // which is the coordinate system the mouse events below use.
    const QPoint centre = centreOf(rich);

    QTest::mouseMove(view.get(), centre);
    EXPECT_EQ(rich->property("imgSrc").toString(), kHovered);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(rich->property("imgSrc").toString(), kPressed);
    // The spy starts after the press, so the single click it counts must come from the release.
    QSignalSpy clicks(rich, SIGNAL(clicked()));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_TRUE(rich->property("isChecked").toBool());
    EXPECT_EQ(rich->property("imgSrc").toString(), kChecked);

    // One pixel off the centre is still inside the button. With the button checked, neither this
    // hover nor the press that follows may bring back the hovered or pressed picture.
    QTest::mouseMove(view.get(), centre + QPoint(1, 1));
    QTest::mousePress(view.get(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(rich->property("imgSrc").toString(), kChecked);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, centre);
    // The point (300, 250) is well outside the button, which ends at (60, 60), so this covers the
    // picture after the pointer has left.
    QTest::mouseMove(view.get(), QPoint(300, 250));
    EXPECT_EQ(rich->property("imgSrc").toString(), kChecked);
}

TEST_F(ControlsTest, SearchBarReportsOnceTypingPausesAtOnceOnEnterAndEmptyWhenCleared)
{
    auto view = show(R"(
        CommonSearchBar { objectName: "bar"; width: 380; y: 20 })");
    ASSERT_TRUE(view);
    QQuickItem *bar = findItem(view->rootObject(), "bar");
    QQuickItem *field = findItem(bar, "searchField");
    // Looked up as a plain QObject because it need not be a visual item, while findItem() answers
    // QQuickItems only.
    QObject *debounce = bar->findChild<QObject *>("debounce");
    ASSERT_TRUE(field && debounce);
    EXPECT_EQ(debounce->property("interval").toInt(), 1000);
    // The default of 1000 ms is checked first and then cut to 50 ms to keep the case short.
    // Swapping the two steps would make the check above read the shortened value.
    bar->setProperty("debounceInterval", 50);
    QSignalSpy reports(bar, SIGNAL(searchEditEnd(QString)));
    // Key events sent to a window go to the item with active focus, so without this the typed
    // letters would not reach the field.
    field->forceActiveFocus();

    // After each letter the timer must be running and nothing reported yet, which shows that the
    // three letters are gathered into one report.
    for (const char key : {'a', 'b', 'c'}) {
        QTest::keyClick(view.get(), key);
        EXPECT_TRUE(debounce->property("running").toBool());
        EXPECT_TRUE(reports.isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.isEmpty(); }, kViewWait));
    // takeFirst() also removes the report from the spy, so each later count starts again from
    // zero.
    EXPECT_EQ(reports.takeFirst().at(0).toString(), "abc");
    EXPECT_FALSE(debounce->property("running").toBool());
    EXPECT_EQ(bar->property("text").toString(), "abc");

    // The letter arms the timer with "abcd" pending. Enter must report that text at once and stop
    // the timer, or the same text would come a second time 50 ms later.
    QTest::keyClick(view.get(), 'd');
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.takeFirst().at(0).toString(), "abcd");
    EXPECT_FALSE(debounce->property("running").toBool()) << "Enter reports once, not again later";

    QQuickItem *clear = findItem(bar, "searchClear");
    ASSERT_TRUE(clear->isVisible());
    // Clearing skips the debounce: the report is already there when the click returns, and the
    // button hides because no text is left to clear.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(clear));
    ASSERT_EQ(reports.count(), 1);
    EXPECT_EQ(reports.takeFirst().at(0).toString(), "");
    EXPECT_EQ(bar->property("text").toString(), "");
    EXPECT_FALSE(clear->isVisible());

    // Focus is given back explicitly so that the next keys reach the field whatever the click on
    // the clear button did to it.
    field->forceActiveFocus();
    for (int i = 0; i < 51; ++i)
        QTest::keyClick(view.get(), 'x');
    EXPECT_EQ(field->property("text").toString(), QString(50, 'x')) << "the 51st is refused";
    // The letters just typed leave a report pending. Resetting has to stop the timer as well as
    // empty the field, or a late report would follow.
    QMetaObject::invokeMethod(bar, "reset");
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_FALSE(field->hasActiveFocus());
    EXPECT_FALSE(debounce->property("running").toBool());
    EXPECT_TRUE(reports.isEmpty()) << "reset reports nothing";
}

TEST_F(ControlsTest, TheWaitingAnimationPlaysOnlyWhileShown)
{
    auto view = show(R"(
        Item { objectName: "holder"; width: 64; height: 64; Loading {} })");
    ASSERT_TRUE(view);
    QQuickItem *holder = findItem(view->rootObject(), "holder");
    QQuickItem *animation = findItem(holder, "loadingAnimation");
    // Status 1 is Ready in QML's image types. Frame count and playing state mean something only
    // once the picture is loaded, so the wait comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation->property("status").toInt() == 1; }, kViewWait));
    EXPECT_EQ(animation->property("frameCount").toInt(), 12);
    EXPECT_TRUE(animation->property("playing").toBool());

    // The parent is hidden, not the animation itself. An item's effective visibility follows its
    // ancestors, so this covers a control that sits in a page being hidden.
    holder->setVisible(false);
    EXPECT_FALSE(animation->property("playing").toBool());
    holder->setVisible(true);
    EXPECT_TRUE(animation->property("playing").toBool());
}

TEST_F(ControlsTest, ASlideOpensOnlyWebLinks)
{
    LinkRecorder links;
    auto view = show(R"(
        SlideViewEx { objectName: "slides"; width: 400; height: 300 })");
    ASSERT_TRUE(view);
    QQuickItem *slides = findItem(view->rootObject(), "slides");
    QQuickItem *list = findItem(slides, "slideView");
    // Two web addresses surround a local file and a custom scheme, so the final list shows both
    // that the middle two are refused and that the order is kept.
    const QVariantList elements{
        QVariantMap{{"image", ""}, {"url", "https://news.example/one"}},
        QVariantMap{{"image", ""}, {"url", "file:///etc/passwd"}},
        QVariantMap{{"image", ""}, {"url", "zorva://mygame?gameId=1"}},
        QVariantMap{{"image", ""}, {"url", "http://news.example/four"}},
    };
    QMetaObject::invokeMethod(slides, "update", Q_ARG(QVariant, elements));

    for (int index = 0; index < elements.size(); ++index) {
        list->setProperty("currentIndex", index);
        // Slides lie side by side, so slide 2 of a 400 wide list rests at contentX 800. Clicking
        // before the list has arrived there could hit the neighbouring slide.
        const qreal shown = index * list->width();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("contentX").toReal() == shown; }, kViewWait));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(200, 100));
    }
    EXPECT_EQ(QUrl::toStringList(links.urls()),
              (QStringList{"https://news.example/one", "http://news.example/four"}));
}

// The picture is saved for looking at, and the only expectation on it is that saving works. The
// case still guards the controls, since a warning from any of them fails it in TearDown().
TEST_F(ControlsTest, GalleryOfTheControls)
{
    auto view = show(R"(
        Column { x: 16; y: 16; spacing: 12
            Row { spacing: 12
                PrimaryMediumButton { text: "Primary" }
                SecondaryMediumButton { text: "Secondary" }
                IconButton { width: 36; height: 36; iconWidth: 24; iconHeight: 24
                    imgSrc: "qrc:/svg/svg/component/ic_close.svg"; isSelected: true
                    color: selectedBackgroundColor }
                SvgButton { width: 24; height: 24; imgSrc: "qrc:/svg/svg/component/ic_close.svg" }
                Item { width: 36; height: 36; Loading {} }
            }
            CommonSearchBar { width: 368 }
            Row { spacing: 12
                MenuItem { text: "Menu entry" }
                TextDefault { text: "Default text" }
            }
            DialogTitle { title: "Dialog title"; width: 368; height: 40 }
            SlideViewEx { width: 368; height: 60 }
        })", {400, 320});
    ASSERT_TRUE(view);
    EXPECT_TRUE(saveShot(view.get(), "Controls_gallery"));
}
