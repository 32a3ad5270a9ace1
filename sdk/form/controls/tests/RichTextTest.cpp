// The rich-text wrapping, tag stripping and text measuring of the library's windows.
#include "rich_text.h"

#include "controls.h"
#include "paint_manager.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

TEST(RichText, WrapsTheTextAndColoursEveryLinkOnOneLine)
{
    struct Case
    {
        const char *name;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"no-links", QStringLiteral("plain"), QStringLiteral("<f 3><c #112233>plain</c></f>")},
        {"two-links", QStringLiteral("<a one>A</a> and <a two>B</a>"),
         QStringLiteral("<f 3><c #112233><a one><c #0066CC>A</c></a> and "
                        "<a two><c #0066CC>B</c></a></c></f>")},
        {"link-across-a-line-break", QStringLiteral("<a one>A\nB</a>"),
         QStringLiteral("<f 3><c #112233><a one>A\nB</a></c></f>")},
        {"characters-outside-code-page-936-kept", QStringLiteral("玩家 \U0001F600 <a x>é</a>"),
         QStringLiteral("<f 3><c #112233>玩家 \U0001F600 <a x><c #0066CC>é</c></a></c></f>")},
        {"percent-signs-stay", QStringLiteral("100%1"),
         QStringLiteral("<f 3><c #112233>100%1</c></f>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the low 24 bits of the colours count.
        EXPECT_EQ(BuildRichText(c.text, 3, 0xFF112233u, 0x800066CCu), c.expected);
    }
}

TEST(RichText, StripsEveryTagAndKeepsEveryCharacter)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("<f 1><c #FF0000>red</c></f>"), QStringLiteral("red")},
        {QStringLiteral("a < b"), QStringLiteral("a < b")},
        {QStringLiteral("a <b> c > d"), QStringLiteral("a  c > d")},
        {QStringLiteral("昵称\U0001F600<b>粗</b>"), QStringLiteral("昵称\U0001F600粗")},
        {QStringLiteral("no tags"), QStringLiteral("no tags")},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(StripMarkupTags(text), expected) << text.toStdString();
}

TEST(RichText, ApplyRichTextUsesTheControlsFontAndColours)
{
    CTextUI text;
    text.SetAttribute(QStringLiteral("font"), QStringLiteral("2"));
    text.SetAttribute(QStringLiteral("textcolor"), QStringLiteral("#FF445566"));
    text.SetAttribute(QStringLiteral("linkcolor"), QStringLiteral("#FFABCDEF"));
    text.SetText(QStringLiteral("see <a url>here</a>"));
    ApplyRichText(&text);
    EXPECT_EQ(text.GetText(),
              QStringLiteral("<f 2><c #445566>see <a url><c #ABCDEF>here</c></a></c></f>"));
}

TEST(RichText, MeasuresInTheWindowsFontAndNeedsAManager)
{
    const QString text = QStringLiteral("<b>width</b>");
    EXPECT_EQ(MeasureTextWidth(nullptr, 0, text, true), 0);

    CPaintManagerUI pm;
    pm.AddFont(1, QStringLiteral("DejaVu Sans"), 20, false, false, false);
    const QFontMetrics metrics(pm.GetFont(1));
    EXPECT_EQ(MeasureTextWidth(&pm, 1, text, true),
              metrics.horizontalAdvance(QStringLiteral("width")));
    EXPECT_EQ(MeasureTextWidth(&pm, 1, text, false), metrics.horizontalAdvance(text));
    EXPECT_GT(MeasureTextWidth(&pm, 1, text, false), MeasureTextWidth(&pm, 1, text, true));
}
