// The drawn pictures of the library's skin show what their controls do.
#include "FormTestSupport.h"

#include "paint_manager.h"
#include "skin_source.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using Tolv_DuiLib::CPaintManagerUI;
using Tolv_DuiLib::SkinSource;

QImage SkinImage(const char *path)
{
    const std::optional<QByteArray> bytes = SkinSource::Current().Read(QLatin1String(path));
    return bytes ? QImage::fromData(*bytes) : QImage();
}

// The sum of the differences of alpha between two pictures of one size.
int AlphaDistance(const QImage &one, const QImage &other)
{
    int distance = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
            distance += std::abs(qAlpha(one.pixel(x, y)) - qAlpha(other.pixel(x, y)));
    return distance;
}

// The rightmost column with ink in row `y`; -1 when the row is empty.
int RightmostInk(const QImage &image, int y)
{
    for (int x = image.width() - 1; x >= 0; --x)
        if (qAlpha(image.pixel(x, y)) > 128)
            return x;
    return -1;
}

TEST(SkinPicturesTest, TheUserCentresArrowPointsRightAndItsCopyButtonIsNoCheckMark)
{
    formtest::ScopedEmbeddedSkin skin;
    const QImage arrow = SkinImage("img/usercenter_arrow.png");
    ASSERT_FALSE(arrow.isNull());
    // A right chevron is the same turned upside down, not mirrored left to right, and its
    // middle row reaches farther right than its ends.
    const int upsideDown = AlphaDistance(arrow, arrow.mirrored(false, true));
    const int mirrored = AlphaDistance(arrow, arrow.mirrored(true, false));
    EXPECT_LT(upsideDown * 4, mirrored);
    int firstRow = 0;
    while (firstRow < arrow.height() && RightmostInk(arrow, firstRow) < 0)
        ++firstRow;
    EXPECT_GT(RightmostInk(arrow, arrow.height() / 2), RightmostInk(arrow, firstRow) + 1);

    const QImage copy = SkinImage("img/usercenter_copy.png");
    ASSERT_FALSE(copy.isNull());
    // A check mark leaves the top-left quarter empty; the back sheet of the copy picture is there.
    int cornerInk = 0;
    for (int y = 0; y < copy.height() / 4; ++y)
        for (int x = 0; x < copy.width() / 4; ++x)
            cornerInk += qAlpha(copy.pixel(x, y));
    EXPECT_GT(cornerInk, 255);
}

// The rounded buttons and edit frames keep their corners when a control stretches them.
TEST(SkinPicturesTest, FramePicturesKeepTheirCornersWhenStretched)
{
    formtest::ScopedEmbeddedSkin skin;
    CPaintManagerUI pm;
    const QRegularExpression framed(QStringLiteral("image=\"([^\"]*img/btn_[^\"]*)\""));
    int seen = 0;
    for (const char *layout :
         {"layout/login.xml", "layout/mobile_login.xml", "layout/pelv_switchtip.xml"}) {
        const std::optional<QByteArray> xml = SkinSource::Current().Read(QLatin1String(layout));
        ASSERT_TRUE(xml) << layout;
        auto found = framed.globalMatch(QString::fromUtf8(*xml));
        while (found.hasNext()) {
            const QString descriptor = found.next().captured(1).replace(QLatin1String("&apos;"),
                                                                        QLatin1String("'"));
            SCOPED_TRACE(layout + (" " + descriptor.toStdString()));
            QImage drawn(300, 40, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QPainter painter(&drawn);
            ASSERT_TRUE(pm.DrawImage(painter, drawn.rect(), descriptor));
            painter.end();
            ++seen;
            EXPECT_LT(qAlpha(drawn.pixel(0, 0)), 128) << "the corner is round";
            EXPECT_GT(qAlpha(drawn.pixel(12, 0)), 200) << "the edge past the corner is straight";
        }
    }
    EXPECT_GT(seen, 0);
}

} // namespace
