// The custom cursor: from the option's file, else from the skin through a temporary folder that
// is removed afterwards; the hotspot from the cursor's directory entry.
#include "FormTestSupport.h"

#include "LogPipe.h"
#include "form_cursor.h"
#include "system_util.h"
#include "tolv_imp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A one-image .cur file: an icon file whose type is 2 and whose entry keeps the hotspot.
QByteArray CursorBytes(int size, QPoint hotspot)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    EXPECT_TRUE(writer.write(image));
    bytes[2] = 2;
    bytes[10] = char(hotspot.x());
    bytes[11] = 0;
    bytes[12] = char(hotspot.y());
    bytes[13] = 0;
    return bytes;
}

class ScopedTextOption
{
public:
    ScopedTextOption(const char *key, const std::string &value)
        : m_key(key)
    {
        CTolvImp::GetInstance().SetOption(m_key, value.c_str());
    }
    ~ScopedTextOption() { CTolvImp::GetInstance().SetOption(m_key, ""); }

private:
    const char *m_key;
};

class FormCursorTest : public ::testing::Test
{
protected:
    void TearDown() override { m_log.lines(); }
    LogPipe m_log;
};

TEST_F(FormCursorTest, CursorKeepsItsHotspotAndTakesTheAskedSize)
{
    const QByteArray bytes = CursorBytes(32, QPoint(4, 8));
    std::optional<QCursor> own = CursorFromBytes(bytes, 0);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(own->hotSpot(), QPoint(4, 8));

    std::optional<QCursor> scaled = CursorFromBytes(bytes, 48);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixmap().size(), QSize(48, 48));
    EXPECT_EQ(scaled->hotSpot(), QPoint(6, 12));

    EXPECT_FALSE(CursorFromBytes("not a cursor", 0));
}

TEST_F(FormCursorTest, OptionFileComesFirst)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("arrow.cur"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CursorBytes(16, QPoint(1, 2)));
    file.close();
    formtest::ScopedFixtureSkin skin({{"img/mouse.cur", CursorBytes(32, QPoint(3, 3))}});
    ScopedTextOption path("tolv_option_custom_cursor_path", file.fileName().toStdString());

    std::optional<QCursor> cursor = MakeFormCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotSpot(), QPoint(1, 2));
}

TEST_F(FormCursorTest, SkinCursorGoesThroughARemovedTemporaryFolder)
{
    formtest::ScopedFixtureSkin skin({{"img/mouse.cur", CursorBytes(32, QPoint(3, 5))}});
    ScopedTextOption path("tolv_option_custom_cursor_path", "/no/such/file.cur");
    formtest::ScopedIntOption size("tolv_option_custom_cursor_size", 64);

    std::optional<QCursor> cursor = MakeFormCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->pixmap().size(), QSize(64, 64));
    EXPECT_EQ(cursor->hotSpot(), QPoint(6, 10));
    const QDir images(QString::fromStdU16String(GetDataPath()) + QStringLiteral("images"));
    EXPECT_TRUE(images.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(FormCursorTest, NoCursorWithoutOptionOrSkinFile)
{
    formtest::ScopedFixtureSkin skin(formtest::SkinFiles{{"img/other.png", "x"}});
    EXPECT_FALSE(MakeFormCursor());
}

} // namespace
