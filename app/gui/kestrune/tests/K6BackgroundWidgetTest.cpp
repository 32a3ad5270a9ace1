// The K6 page's QML in its native host: it loads with the real context objects and without a
// warning, and its shell lays out, updates, folds and formats as the player sees it.
#include "K6PageTest.h"

#include "GameCallBridge.h"
#include "ImageProvider.h"
#include "LinkRecorder.h"
#include "RepositoryModel.h"
#include "SaveShot.h"

#include <QDirIterator>
#include <QMetaMethod>
#include <QFile>
#include <QHBoxLayout>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWidget>
#include <QRegularExpression>
#include <QTest>

namespace {

// Two tabs as JSON text: the first with six numbered headlines, the second empty. In each headline
// arg replaces both places marked %1, so number 2 gives "公告 2" and the address ending in n2.
QString sixHeadlines()
{
    QStringList items;
    for (int i = 0; i < 6; ++i)
        items << QStringLiteral(R"({"title": "公告 %1", "url": "https://example.org/n%1",)"
                                R"( "action_type": 1, "release_time": 1533810354})")
                     .arg(i);
    return QStringLiteral(
               R"([{"tab_name": "新闻", "more_url": "https://example.org/more", "tops": [%1]},)"
               R"( {"tab_name": "活动", "more_url": "", "tops": []}])")
        .arg(items.join(','));
}

} // namespace

class K6BackgroundWidgetTest : public K6PageTest
{
protected:
    // The page over a plain background with six headlines and three banners, its news shown.
    void showNewsAndBanners()
    {
        QImage background(1920, 1080, QImage::Format_RGB32);
        background.fill(QColor(40, 60, 90));
        widget->setBackgroundImage(background, {});
        // A QML function is called by name and takes its arguments as QVariant; with another
        // argument type the call would not find it.
        QMetaObject::invokeMethod(page(), "qmlUpdateNews", Q_ARG(QVariant, sixHeadlines()));
        QMetaObject::invokeMethod(
            page(), "qmlUpdateBanner",
            Q_ARG(QVariant, QStringLiteral(R"([{"image": "", "url": "https://example.org/1"},)"
                                           R"({"image": "", "url": "https://example.org/2"},)"
                                           R"({"image": "", "url": "https://example.org/3"}])")));
        // The news fades in, so full opacity marks the end of it. An ASSERT in a helper leaves
        // only the helper, which is why callers wrap this in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("newsContent")->opacity() == 1.0; }, 5000));
    }
    // The news area as the player sees it, in the QML's next frame.
    QImage newsArea(const QRectF &area)
    {
        // A change made just before the call is not in the framebuffer until the scene has been
        // drawn again.
        nextFrame();
        return widget->quickWidget()->grabFramebuffer().copy(area.toAlignedRect());
    }
};

TEST_F(K6BackgroundWidgetTest, ThePageFindsItsContextObjectsAndProvider)
{
    ASSERT_NE(page(), nullptr);
    const QQmlContext *context = widget->quickWidget()->rootContext();
    // The QML reaches these objects by name at run time. An unknown name gives an invalid
    // QVariant, which turns into a null pointer here.
    for (const char *name : {"callBridge", "quickUtil", "gameCallBridge"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(context->contextProperty(name).value<QObject *>(), nullptr);
    }
    EXPECT_NE(widget->quickWidget()->engine()->imageProvider("imgProvider"), nullptr);
    EXPECT_EQ(widget->contentLayout()->parentWidget(), widget->quickWidget());
}

TEST_F(K6BackgroundWidgetTest, TimeFormatShowsTheDateOfUtcPlusEight)
{
    // The argument is in milliseconds. 1533810354000 is 10:25:54 UTC on 9 August, and the short
    // form has no leading zeros.
    EXPECT_EQ(evaluate("timeFormat(1533810354000)").toString(), "2018-8-9");
    // This is 16:00 UTC on 11 October, exactly midnight of the 12th eight hours further east, so a
    // format in UTC would show the day before.
    EXPECT_EQ(evaluate("timeFormat(1539273600000)").toString(), "2018-10-12");
    // With the extra arguments the separator changes, the numbers get leading zeros and the time
    // follows: 10:25:54 UTC reads 18:25:54.
    EXPECT_EQ(evaluate("timeFormat(1533810354000, '/', false, false)").toString(),
              "2018/08/09 18:25:54");
}

TEST_F(K6BackgroundWidgetTest, TheMarginsFollowTheWidth)
{
    // One width for each margin: 1336 gives 50 and 1236 gives 32. The wider one comes first, so
    // the second round also shows that the margin shrinks again.
    for (const auto &[width, margin] : {std::pair{1300 + 36, 50}, std::pair{1200 + 36, 32}}) {
        SCOPED_TRACE(width);
        widget->resize(width, 800);
        // The resize reaches the QML root through the event loop. Waiting for the width first
        // tells a size that never arrived from a margin that is wrong.
        ASSERT_TRUE(QTest::qWaitFor([&] { return int(page()->width()) == width; }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return int(item("leftMargin")->width()) == margin; }, 5000))
            << item("leftMargin")->width();
        EXPECT_EQ(int(item("rightMargin")->width()), margin);
    }
}

TEST_F(K6BackgroundWidgetTest, SixHeadlinesShowFourAndNullIsIgnored)
{
    QMetaObject::invokeMethod(page(), "qmlUpdateNews", Q_ARG(QVariant, sixHeadlines()));
    QQuickItem *list = item("myListView");
    ASSERT_NE(list, nullptr);
    // Six headlines go in and four show, so the list itself limits the number.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 4; }, 5000))
        << list->property("count").toInt();
    // Both texts are valid JSON but hold no list. They come after real news, so that a page which
    // cleared itself on them would show a count other than 4.
    QMetaObject::invokeMethod(page(), "qmlUpdateNews", Q_ARG(QVariant, QStringLiteral("null")));
    QMetaObject::invokeMethod(page(), "qmlUpdateBanner", Q_ARG(QVariant, QStringLiteral("false")));
    EXPECT_EQ(item("myListView")->property("count").toInt(), 4) << "null leaves the news";
}

TEST_F(K6BackgroundWidgetTest, FoldingHidesTheNewsAndShowsTheClock)
{
    QQuickItem *content = item("newsContent");
    EXPECT_FALSE(item("bgmask")->isVisible()) << "the page opens expanded";
    // The page fades its news in on opening. Folding before the end would start from a half-shown
    // state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->opacity() == 1.0; }, 5000));
    QMetaObject::invokeMethod(page(), "fold");
    // Mask and buttons switch at once with the call, whereas the news stays visible until its fade
    // has ended and so needs the wait below.
    EXPECT_TRUE(item("bgmask")->isVisible());
    EXPECT_TRUE(item("expandButton")->isVisible());
    EXPECT_FALSE(item("foldButton")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !content->isVisible(); }, 5000));
    QMetaObject::invokeMethod(page(), "expand");
    // Full opacity again shows that expanding undoes the fold completely, not only its visibility.
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->opacity() == 1.0; }, 5000));
    EXPECT_FALSE(item("bgmask")->isVisible());
}

TEST_F(K6BackgroundWidgetTest, ThePageWithThreeBannersAndSixHeadlines)
{
    // Stops here if the news never came up, since a picture of an unfinished page would be of no
    // use.
    ASSERT_NO_FATAL_FAILURE(showNewsAndBanners());
    EXPECT_EQ(item("banner")->property("count").toInt(), 3);
    EXPECT_TRUE(saveShot(widget.get(), "k6_page_banners_news"));
}

// One banner fills the carousel; several get 574 x 322 slots, the last banner first; an empty
// list empties it.
TEST_F(K6BackgroundWidgetTest, TheBannerSlotsFollowTheirCount)
{
    QQuickItem *carousel = item("myPathView");
    ASSERT_NE(carousel, nullptr);
    // Asks the carousel for the item at an index by a call on its QML type. The pointer starts as
    // null and stays so when the carousel has no item there, which the checks below rely on.
    const auto slotAt = [&](int index) {
        QQuickItem *slot = nullptr;
        QMetaObject::invokeMethod(carousel, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, slot),
                                  Q_ARG(int, index));
        return slot;
    };
    // Banner n shows the provider's picture n.
    auto *pictures = static_cast<ImageProvider *>(
        widget->quickWidget()->engine()->imageProvider(QStringLiteral("imgProvider")));
    for (int n = 1; n <= 3; ++n) {
        QImage picture(16, 9, QImage::Format_RGB32);
        picture.fill(QColor(n * 60, 0, 0));
        pictures->setImage(picture, n);
    }
    // Builds the JSON list for 0 to 3 banners; a count of 0 gives "[]".
    const auto banners = [](int count) {
        QStringList list;
        for (int n = 1; n <= count; ++n)
            list << QStringLiteral(R"({"image": "image://imgProvider/id=%1", "url": ""})").arg(n);
        return QStringLiteral("[%1]").arg(list.join(','));
    };
    const struct
    {
        int count;
        // With three banners the first slot holds the last one, so the order is 3, 1, 2. With a
        // single banner there is nothing to move round.
        QStringList order; // the slots' pictures from the first
    } rows[] = {
        {1, {"id=1"}},
        {3, {"id=3", "id=1", "id=2"}},
        {0, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.count);
        QMetaObject::invokeMethod(page(), "qmlUpdateBanner", Q_ARG(QVariant, banners(row.count)));
        ASSERT_EQ(item("banner")->property("count").toInt(), row.count);
        // The carousel makes its slots when it is laid out.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return row.order.isEmpty() || slotAt(row.order.size() - 1) != nullptr; }, 5000));
        for (int i = 0; i < row.order.size(); ++i) {
            QQuickItem *slot = slotAt(i);
            ASSERT_NE(slot, nullptr) << i;
            const QSizeF expected = row.count == 1 ? carousel->size() : QSizeF(574, 322);
            EXPECT_EQ(slot->size(), expected) << i;
            // Searched within the slot and not in the whole page, because each slot has a
            // bannerImage of its own.
            QQuickItem *picture = find(slot, QStringLiteral("bannerImage"));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->property("source").toUrl().fileName().toStdString(),
                      row.order.at(i).toStdString())
                << i;
        }
        // One index past the expected slots has to be empty, which shows that slots of an earlier
        // row were not left over. For the last row this is index 0.
        EXPECT_EQ(slotAt(row.order.size()), nullptr);
    }
}

TEST_F(K6BackgroundWidgetTest, TheFoldedPageShowsNoNewsWhereTheExpandedOneDid)
{
    ASSERT_NO_FATAL_FAILURE(showNewsAndBanners());
    QQuickItem *content = item("newsContent");
    // Measured while the page is expanded and used for both pictures, so that they cover the same
    // part of the window.
    const QRectF area = content->mapRectToScene(content->boundingRect());
    // With an empty area the two pictures would say nothing about the news.
    ASSERT_FALSE(area.isEmpty());
    const QImage expanded = newsArea(area);
    QMetaObject::invokeMethod(page(), "fold");
    // Waits for the news and for the mask's fade. A picture taken during the fade would differ
    // from the expanded one without proving that the folded page differs.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !content->isVisible() && item("expandMask")->opacity() == 0.0; }, 5000));
    EXPECT_NE(newsArea(area), expanded) << "the news area looks the same folded";
    EXPECT_TRUE(item("expandButton")->isVisible());
    EXPECT_TRUE(saveShot(widget.get(), "k6_page_folded"));
}

// Every call of the page's QML on its context objects names a method of that object.
TEST_F(K6BackgroundWidgetTest, TheQmlCallsOnlyWhatItsContextObjectsHave)
{
    // QML resolves such calls only when they run, so a misspelt method would go unnoticed until a
    // player reached it. The meta-objects hold the names that QML can call.
    const QMap<QString, const QMetaObject *> objects{
        {"gameCallBridge", widget->gameCallBridge()->metaObject()},
        {"callBridge", widget->quickWidget()
                           ->rootContext()
                           ->contextProperty("callBridge")
                           .value<QObject *>()
                           ->metaObject()},
        {"quickUtil", widget->quickWidget()
                          ->rootContext()
                          ->contextProperty("quickUtil")
                          .value<QObject *>()
                          ->metaObject()},
    };
    // Captures the object and the method, so that "callBridge.foo (" gives callBridge and foo. The
    // word boundary keeps out longer names that merely end in one of the three.
    const QRegularExpression call(
        QStringLiteral("\\b(gameCallBridge|callBridge|quickUtil)\\.(\\w+)\\s*\\("));
    int calls = 0;
    QStringList sources;
    // Only files directly in these two resource folders are read, not those in folders below them.
    for (const char *folder : {":/qml/qml/kestrune", ":/qml/qml/component/game/krvale"}) {
        QDirIterator files(QString::fromLatin1(folder), {QStringLiteral("*.qml")}, QDir::Files);
        while (files.hasNext())
            sources << files.next();
    }
    // A wrong resource path would give an empty list, and the loop below would then pass without
    // having checked anything.
    EXPECT_GT(sources.size(), 20);
    for (const QString &source : sources) {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = call.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            // The pattern allows only the three names that are keys of the map, so the look-up
            // cannot give null.
            const QMetaObject *meta = objects.value(found.captured(1));
            bool known = false;
            // The methods include inherited ones, signals and slots. The comparison is by name
            // alone, so the number and types of the arguments are not checked.
            for (int i = 0; i < meta->methodCount() && !known; ++i)
                known = meta->method(i).name() == found.captured(2).toLatin1();
            EXPECT_TRUE(known) << file.fileName().toStdString() << ": "
                               << found.captured(0).toStdString();
            ++calls;
        }
    }
    EXPECT_GT(calls, 0) << "the page's links go through callBridge";
}

// The game panel's handlers ("function onX" in its Connections on gameCallBridge) name signals
// of the bridge.
TEST_F(K6BackgroundWidgetTest, ThePanelFollowsOnlySignalsTheBridgeHas)
{
    const QMetaObject *bridge = widget->gameCallBridge()->metaObject();
    // Splits off the first letter, because QML names the handler of a signal fooBar onFooBar;
    // lowering that letter again gives the signal's name.
    const QRegularExpression handler(QStringLiteral("function on([A-Z])(\\w*)\\("));
    int handlers = 0;
    QDirIterator files(QStringLiteral(":/qml/qml/component/game/krvale"), {QStringLiteral("*.qml")},
                       QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = handler.globalMatch(text); match.hasNext(); ++handlers) {
            const auto found = match.next();
            const QByteArray name = (found.captured(1).toLower() + found.captured(2)).toLatin1();
            bool known = false;
            // A slot or other method of the same name is not enough, since Connections can follow
            // signals only.
            for (int i = 0; i < bridge->methodCount() && !known; ++i)
                known = bridge->method(i).methodType() == QMetaMethod::Signal
                        && bridge->method(i).name() == name;
            EXPECT_TRUE(known) << file.fileName().toStdString() << ": " << name.toStdString();
        }
    }
    // Keeps the test from passing when the pattern or the folder no longer matches anything.
    EXPECT_GT(handlers, 20);
}

TEST_F(K6BackgroundWidgetTest, BannerAndNewsLinksReachTheDesktopOnlyAsWebLinks)
{
    // In place before the first click, so that every address the page opens is recorded.
    LinkRecorder links;
    QMetaObject::invokeMethod(
        page(), "qmlUpdateBanner",
        Q_ARG(QVariant, QStringLiteral(R"([{"image": "", "url": "https://example.org/banner"}])")));
    // Two headlines and the "more" link, each with another kind of address: a web link, a custom
    // scheme and a local file. Only the first kind may be opened.
    QMetaObject::invokeMethod(
        page(), "qmlUpdateNews",
        Q_ARG(QVariant,
              QStringLiteral(
                  R"([{"tab_name": "新闻", "more_url": "file:///etc/passwd", "tops": [)"
                  R"({"title": "a", "url": "https://example.org/news", "release_time": 1},)"
                  R"({"title": "b", "url": "zorva://run", "release_time": 1}]}])")));
    QQuickItem *banner = item("banner");
    // The clicks below go to fixed places, so the news has to be fully shown before them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("newsContent")->opacity() == 1.0; }, 5000));
    click(banner, QPointF(banner->width() / 2, banner->height() / 2));
    QQuickItem *list = nullptr;
    // The list is looked up afresh in every round of the wait, until it is there and holds both
    // headlines.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            list = find(page(), QStringLiteral("myListView"), true);
            return list && list->property("count").toInt() == 2;
        },
        5000));
    // The places are counted from the list's top left corner. The first headline is clicked at 15
    // + 13 = 28 and the second one row of 28 further down, at 56. The "more" link is reached from
    // the right and bottom edges.
    click(list, QPointF(40, 15 + 13));                                 // a web link
    click(list, QPointF(40, 15 + 28 + 13));                            // a custom scheme
    click(list, QPointF(list->width() - 8 - 28, list->height() - 18)); // "more": a file address
    // Waits for the two links that should open. A refused address that did get through would make
    // the joined text below differ.
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.urls().size() >= 2; }, 5000));
    QStringList opened;
    for (const QUrl &url : links.urls())
        opened << url.toString();
    EXPECT_EQ(opened.join(' ').toStdString(), "https://example.org/banner https://example.org/news")
        << "a custom scheme and a file address are refused";
}

TEST_F(K6BackgroundWidgetTest, TheCarouselHoldsWhileHoveredAndMovesAfterLeaving)
{
    QMetaObject::invokeMethod(
        page(), "qmlUpdateBanner",
        Q_ARG(QVariant, QStringLiteral(R"([{"image": "", "url": "https://example.org/1"},)"
                                       R"({"image": "", "url": "https://example.org/2"},)"
                                       R"({"image": "", "url": "https://example.org/3"}])")));
    QQuickItem *banner = item("banner");
    QObject *timer = banner->property("switchTimer").value<QObject *>();
    ASSERT_NE(timer, nullptr);
    // Shortens the switch to 50 ms, so the test need not sit through the page's own interval.
    timer->setProperty("interval", 50);
    QQuickItem *indicator = item("bannerIndicator");
    ASSERT_NE(indicator, nullptr);
    // The mouse event is sent to the whole quick widget, so the banner's centre is turned into
    // scene coordinates first.
    const QPoint inside
        = banner->mapToScene(QPointF(banner->width() / 2, banner->height() / 2)).toPoint();
    QTest::mouseMove(widget->quickWidget(), inside);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->property("running").toBool(); }, 5000))
        << "hovering stops the switch";
    EXPECT_TRUE(indicator->isVisible()) << "the dots show while hovered";
    // Read once the timer has stopped, so the position cannot move on between this line and the
    // mouse leaving.
    const int held = indicator->property("currentIndex").toInt();
    // Five pixels inside the bottom right corner, which is away from the banner but still within
    // the widget, so the scene gets the move and ends the hover.
    QTest::mouseMove(widget->quickWidget(), QPoint(widget->width() - 5, widget->height() - 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer->property("running").toBool(); }, 5000));
    // Any other position counts, because at 50 ms the carousel may have moved more than once
    // before it is looked at.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return indicator->property("currentIndex").toInt() != held; }, 5000))
        << "it moves on after leaving";
}
