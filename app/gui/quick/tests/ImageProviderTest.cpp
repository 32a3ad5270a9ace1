/*
 * Checks how request ids are turned into stored images, for both the image and the pixmap path.
 */
#include "ImageProvider.h"

#include <QColor>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(ImageProviderTest, IdsAreTheNumberAfterTheFirstEquals)
{
    ImageProvider provider;
    QImage zero(4, 4, QImage::Format_ARGB32);
    zero.fill(Qt::red);
    QImage seven(2, 3, QImage::Format_ARGB32);
    seven.fill(Qt::blue);
    provider.setImage(zero, 0);
    provider.setImage(seven, 7);
    // An id with no readable number counts as 0, so "id=x" gets the red image. Different sizes and
    // colours make a mix-up visible.
    struct Case
    {
        const char *id;
        QImage expected;
    } cases[] = {{"id=0", zero}, {"7", seven}, {"id=7", seven}, {"id=x", zero}, {"", zero}};
    for (const Case &c : cases) {
        QSize size;
        EXPECT_EQ(provider.requestImage(c.id, &size, {}), c.expected) << c.id;
        // Converting to a pixmap and back may change the pixel format, so only size and one pixel
        // are compared.
        const QImage shown = provider.requestPixmap(c.id, &size, {}).toImage();
        EXPECT_EQ(shown.size(), c.expected.size()) << c.id;
        EXPECT_EQ(shown.pixelColor(0, 0), c.expected.pixelColor(0, 0)) << c.id;
    }

    // An unknown id answers an empty image and is held from then on.
    EXPECT_TRUE(provider.requestImage("id=9", nullptr, {}).isNull());
    // The empty image held for 9 must not block a later one.
    QImage nine(1, 1, QImage::Format_ARGB32);
    nine.fill(Qt::green);
    provider.setImage(nine, 9);
    EXPECT_EQ(provider.requestImage("id=9", nullptr, {}), nine);
}
