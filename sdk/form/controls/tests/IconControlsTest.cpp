// The round avatar and the scanner icon.
#include "ControlTestSupport.h"

#include "icon_controls.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

QImage Render(controltest::Tree &tree, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    tree.pm.Paint(painter, QRect(QPoint(0, 0), size));
    return image;
}

} // namespace

TEST(AvatarIcon, DrawsItsImageInsideTheEllipseOfItsDestination)
{
    const controltest::ScopedControlSkin skin;
    const auto tree = controltest::Build(
        "<Container><AvatarIcon float=\"true\" pos=\"0,0,40,40\" bkimage=\"img/avatar.png\"/>"
        "<Control float=\"true\" pos=\"50,0,90,40\" bkimage=\"img/avatar.png\"/>"
        "<AvatarIcon float=\"true\" pos=\"100,0,140,40\" "
        "bkimage=\"file='img/avatar.png' dest='10,10,30,30'\"/></Container>",
        QSize(150, 40));
    controltest::AddTestImages(tree->pm);
    const QImage image = Render(*tree, QSize(150, 40));
    const QRgb blue = qRgb(0x33, 0x99, 0xFF);
    struct Case
    {
        const char *name;
        QPoint at;
        bool drawn;
    };
    const Case cases[] = {
        {"avatar-centre", {20, 20}, true},
        {"avatar-corner-outside-the-ellipse", {1, 1}, false},
        {"avatar-edge-midpoint-inside", {2, 20}, true},
        {"plain-control-corner", {51, 1}, true},
        {"destination-centre", {120, 20}, true},
        {"destination-corner-outside-the-ellipse", {111, 11}, false},
        {"outside-the-destination", {104, 20}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRgb pixel = image.pixel(c.at);
        if (c.drawn)
            EXPECT_EQ(pixel, blue);
        else
            EXPECT_EQ(qAlpha(pixel), 0);
    }
}

TEST(ScannerIcon, WithoutALinkTheCursorEventIsSwallowed)
{
    CScannerIconUI icon;
    int cursorEvents = 0;
    icon.OnEvent += [&](void *param) {
        cursorEvents += static_cast<TEventUI *>(param)->Type == UIEVENT_SETCURSOR;
        return true;
    };
    TEventUI cursor = controltest::Event(UIEVENT_SETCURSOR, &icon);
    icon.DoEvent(cursor);
    EXPECT_EQ(cursorEvents, 1);

    EXPECT_FALSE(icon.SetHasLink(false)); // the flag was clear
    EXPECT_TRUE(icon.HasNoLink());
    icon.DoEvent(cursor);
    EXPECT_EQ(cursorEvents, 1);
    TEventUI other = controltest::Event(UIEVENT_KILLFOCUS, &icon);
    int otherEvents = 0;
    icon.OnEvent += [&](void *) {
        ++otherEvents;
        return true;
    };
    icon.DoEvent(other);
    EXPECT_EQ(otherEvents, 1);

    EXPECT_TRUE(icon.SetHasLink(true)); // returns the no-link flag as it was
    icon.DoEvent(cursor);
    EXPECT_EQ(cursorEvents, 2);
}
