// The rich-text wrapping, tag stripping and text measuring of the library's windows.
#include "rich_text.h"

#include "ControlTestSupport.h"
#include "controls.h"
#include "label_measurer.h"
#include "paint_manager.h"
#include "sdk_markup.h"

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

// Long texts are broken for a real label: its width decides where a line ends, and the
// last line never holds one character.
TEST(LabelMeasurer, BreaksLongTextsForTheLabelsWidth)
{
    for (int dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        const auto tree = controltest::Build(
            R"(<Window><Font id="0" name="WenQuanYi Micro Hei" size="14" default="true"/>
               <VerticalLayout><Label name="rule" width="150" showhtml="true"
               textcolor="#FF333333" linkcolor="#FF0066CC"/></VerticalLayout></Window>)",
            QSize(300, 200), dpi);
        auto *label = tree->Find<CLabelUI>(QStringLiteral("rule"));
        ASSERT_NE(label, nullptr);
        KitLabelMeasurer measurer(label);

        const std::u16string marked = u"<vasdk color=\"0x112233\">规则</vasdk>";
        EXPECT_LE(measurer.MeasureHeight(marked), 20) << "one line at every DPI";
        EXPECT_EQ(label->GetText(),
                  BuildRichText(QString::fromStdU16String(WrapSdkTags(marked)), label->GetFont(),
                                0xFF333333, 0xFF0066CC))
            << "the label shows the text it measured";

        // The characters of one line at this width.
        std::u16string line;
        while (measurer.MeasureHeight(line + u"汉") <= 20)
            line += u"汉";
        ASSERT_GE(line.size(), 4u);
        ASSERT_LE(line.size(), 15u);
        const std::pair<std::u16string, std::u16string> cases[] = {
            {line, line},                                              // one line stays
            {line + u"字", line.substr(1) + u"\n汉字"},                // never one character alone
            {line.substr(1) + u"字。", line.substr(2) + u"\n汉字。"}, // nor one and a stop
            {line + u"字\n" + line, line.substr(1) + u"\n汉字\n" + line},
        };
        for (const auto &[text, broken] : cases) {
            SCOPED_TRACE(QString::fromStdU16String(text).toStdString());
            EXPECT_EQ(FormatLabelText(measurer, text), broken);
        }
    }
}
