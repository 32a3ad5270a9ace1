// The layouts that size themselves to their text: gravity, icon-and-text blocks, rows of
// text-wide children, and centred multi-line texts.
#include "ControlTestSupport.h"

#include "rich_text.h"
#include "text_layout.h"

#include <gtest/gtest.h>

using namespace Tolv_DuiLib;

namespace {

// Right and bottom are exclusive: Edges(10, 5, 30, 25) is 20 by 20. The rectangle is built from a
// point and a size because QRect's two-point constructor counts the second corner as part of it,
// which would add a pixel each way.
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

} // namespace

TEST(TextGravity, ALaterWordWinsAndOtherAttributesPassOn)
{
    // The position of a word in the value does not count. The code looks for left, center and
    // right in that order and each match overwrites the last, so "center left" gives Center and
    // "right center" gives Right.
    const std::pair<const char *, int> cases[] = {
        {"left", TextGravity::Left},          {"center", TextGravity::Center},
        {"right", TextGravity::Right},        {"left right", TextGravity::Right},
        {"center left", TextGravity::Center}, {"right center", TextGravity::Right},
    };
    // Both layouts delegate to the same TextGravity, so each value has to give the same result in
    // both.
    for (const auto &[value, gravity] : cases) {
        CIconTextLayoutUI icon;
        CWrapContentTextLayoutUI wrap;
        icon.SetAttribute(QStringLiteral("gravity"), QString::fromLatin1(value));
        wrap.SetAttribute(QStringLiteral("gravity"), QString::fromLatin1(value));
        EXPECT_EQ(icon.GetGravity(), gravity) << value;
        EXPECT_EQ(wrap.GetGravity(), gravity) << value;
    }
    // A gravity without a known word is still taken as handled and leaves the default, Left.
    CIconTextLayoutUI layout;
    layout.SetAttribute(QStringLiteral("gravity"), QStringLiteral("middle"));
    EXPECT_EQ(layout.GetGravity(), TextGravity::Left);
    // This name is neither of TextGravity's two attributes, so it has to reach the base layout,
    // which sets the fixed width.
    layout.SetAttribute(QStringLiteral("width"), QStringLiteral("77")); // the layout's own
    EXPECT_EQ(layout.GetFixedWidth(), 77);
}

TEST(IconTextLayout, PlacesIconAndLabelAsOneBlockAtItsGravity)
{
    const QString text = QStringLiteral("Account centre");
    struct Case
    {
        const char *gravity;
        const char *extra;
        // Gives the expected right edge of the whole block, in a layout 300 wide that starts at x
        // = 0, from the block's width.
        int (*contentRight)(int contentWidth);
    };
    const Case cases[] = {
        {"left", "",
         [](int w) {
             return w;
         }},
        {"center", "",
         [](int w) {
             // Halved in the same way as TextGravity::ContentRight, so that integer division
             // rounds alike. For w = 101 the edge is 300 - 99 = 201, which leaves the odd pixel on
             // the left.
             return 300 - (300 - w) / 2;
         }},
        {"right", "",
         [](int) {
             return 300;
         }},
        {"left right", "textmaxwidth=\"30\"",
         [](int w) {
             // A right-aligned block ends at 300 whatever its width; this case is about the cut to
             // 30, which shows in the left edges.
             return 300 + 0 * w;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gravity);
        const QByteArray xml
            = QByteArray("<VerticalLayout><IconTextLayout name=\"block\" height=\"40\" gravity=\"")
              + c.gravity + "\" " + c.extra
              + "><Control name=\"icon\" width=\"16\" height=\"16\" padding=\"1,7,4,0\"/>"
                "<Label name=\"text\" height=\"20\" padding=\"2,5,3,0\" text=\""
              + text.toUtf8() + "\"/></IconTextLayout><Control/></VerticalLayout>";
        const auto tree = controltest::Build(xml, QSize(300, 200));
        auto *label = tree->Find<CLabelUI>(QStringLiteral("text"));
        // Measured with the label's own font, as SetPos does, so the expected numbers hold for
        // whatever font the machine has.
        int textWidth = MeasureTextWidth(&tree->pm, label->GetFont(), text, false);
        // A text of 30 or less would not be cut by textmaxwidth="30", and the last case would
        // prove nothing.
        ASSERT_GT(textWidth, 30);
        if (*c.extra)
            textWidth = 30;
        // The icon's width and its side paddings (1 and 4), the label's side paddings (2 and 3),
        // then the text. With the text cut to 30 this is 56.
        const int contentWidth = 16 + 1 + 4 + 2 + 3 + textWidth;
        const int right = c.contentRight(contentWidth);
        // For a right edge of 300 and a text of 30 the label spans 267 to 297. Its top is its own
        // top padding, 5, as the block starts at y = 0, and its height of 20 ends it at 25.
        EXPECT_EQ(label->GetPos(), Edges(right - 3 - textWidth, 5, right - 3, 25));
        // Going on leftwards from the label: its left padding 2 and the icon's right padding 4. In
        // the same example the icon ends at 261 and starts at 245.
        const int iconRight = right - 3 - textWidth - 2 - 4;
        EXPECT_EQ(tree->Find(QStringLiteral("icon"))->GetPos(),
                  Edges(iconRight - 16, 7, iconRight, 23));
    }
}

TEST(IconTextLayout, OtherChildCountsAndEmptyTextsStayAsTheRowPlacesThem)
{
    // One row for each early return that markup can reach here: a single child, a label whose text
    // measures 0, and three children. In each the block placement must not happen, even though the
    // gravity is right.
    const char *children[] = {
        "<Control name=\"a\" width=\"16\"/>",
        "<Control name=\"a\" width=\"16\"/><Label name=\"b\"/>",
        "<Control name=\"a\" width=\"16\"/><Label name=\"b\" text=\"x\"/><Label name=\"c\" "
        "text=\"y\"/>",
    };
    for (const char *inner : children) {
        SCOPED_TRACE(inner);
        const auto custom = controltest::Build(QByteArray("<IconTextLayout gravity=\"right\">")
                                                   + inner + "</IconTextLayout>",
                                               QSize(300, 40));
        // The same children in a plain row serve as the reference, so no coordinates of the base
        // layout are written down here.
        const auto plain = controltest::Build(
            QByteArray("<HorizontalLayout>") + inner + "</HorizontalLayout>", QSize(300, 40));
        for (const char *name : {"a", "b", "c"}) {
            CControlUI *got = custom->Find(QString::fromLatin1(name));
            CControlUI *expected = plain->Find(QString::fromLatin1(name));
            // Not every row has a "b" or a "c". A name missing from both trees is fine, while one
            // missing from a single tree ends the test before a null pointer is used.
            ASSERT_EQ(got == nullptr, expected == nullptr);
            if (got) {
                EXPECT_EQ(got->GetPos(), expected->GetPos()) << name;
            }
        }
    }
}

TEST(WrapContentTextLayout, MakesEveryChildAsWideAsItsTextAndPlacesTheRow)
{
    const QString first = QStringLiteral("Remember me");
    // The markup below carries this text with its angle brackets escaped; once parsed, the label
    // holds these tags and, with showhtml on, is measured without them being drawn as text.
    const QString marked = QStringLiteral("<b>Forgot</b>");
    struct Case
    {
        const char *gravity;
        // Gives the expected start offset of the row from the summed width of its children.
        int (*start)(int total);
    };
    const Case cases[] = {
        {"left",
         [](int) {
             return 0;
         }},
        {"center",
         [](int total) {
             return (300 - total) / 2;
         }},
        {"right",
         [](int total) {
             return 300 - total;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gravity);
        // The row is 300 wide inside a 400 wide window, so an offset taken from the window instead
        // of the row's own width would show. The invisible label stands between two visible
        // children to prove that it takes no room.
        const QByteArray xml
            = QByteArray("<VerticalLayout><WrapContentTextLayout name=\"row\" width=\"300\" "
                         "height=\"30\" gravity=\"")
              + c.gravity
              + "\"><Label name=\"first\" textpadding=\"2,0,3,0\" padding=\"4,0,5,0\" text=\""
              + first.toUtf8()
              + "\"/><Control name=\"gap\" width=\"10\" padding=\"1,0,1,0\"/>"
                "<Label name=\"hidden\" text=\"not shown\" visible=\"false\"/>"
                "<Label name=\"marked\" showhtml=\"true\" text=\"&lt;b&gt;Forgot&lt;/b&gt;\"/>"
                "</WrapContentTextLayout></VerticalLayout>";
        const auto tree = controltest::Build(xml, QSize(400, 100));
        auto *row = tree->Find<CWrapContentTextLayoutUI>(QStringLiteral("row"));
        // The 5 is the label's textpadding, 2 + 3. It lies inside the control and so belongs to
        // its width, unlike padding, which lies outside and only counts in the total.
        const int firstWidth = MeasureTextWidth(&tree->pm, -1, first, false) + 5;
        const int markedWidth = MeasureTextWidth(&tree->pm, -1, marked, true);
        // 9 is the first label's padding (4 + 5), 10 and 2 are the gap's width and padding; the
        // hidden label adds nothing.
        const int total = firstWidth + 9 + 10 + 2 + markedWidth;
        const int start = c.start(total);
        EXPECT_EQ(row->GetStartOffset(), start);
        // The row only moves its children sideways, so their top is the row's own.
        const int top = row->GetPos().top();
        EXPECT_EQ(tree->Find(QStringLiteral("first"))->GetPos(),
                  QRect(start + 4, top, firstWidth, 30));
        EXPECT_EQ(tree->Find(QStringLiteral("gap"))->GetPos(),
                  QRect(start + 4 + firstWidth + 5 + 1, top, 10, 30));
        // The last child has no padding, so it has to end exactly at start + total.
        EXPECT_EQ(tree->Find(QStringLiteral("marked"))->GetPos(),
                  QRect(start + total - markedWidth, top, markedWidth, 30));
    }
}

TEST(WrapContentTextLayout, TextMaxWidthLimitsEachLabel)
{
    // The limit applies to labels only: the long text is cut to 20, and the plain control keeps
    // its width and starts right behind it at 20.
    const auto tree = controltest::Build(
        "<WrapContentTextLayout width=\"300\" textmaxwidth=\"20\"><Label name=\"long\" "
        "text=\"a rather long text\"/><Control name=\"fixed\" width=\"50\"/>"
        "</WrapContentTextLayout>",
        QSize(300, 30));
    EXPECT_EQ(tree->Find(QStringLiteral("long"))->GetPos().width(), 20);
    EXPECT_EQ(tree->Find(QStringLiteral("fixed"))->GetPos().left(), 20);
}

TEST(TextEx, ACentredTextStandsInTheVerticalMiddle)
{
    // A second dpi shows whether skin units and pixels are kept apart; at 96 alone a missing
    // conversion could pass unnoticed.
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        const auto tree = controltest::Build(
            "<VerticalLayout><TextEx name=\"centred\" width=\"120\" height=\"90\" align=\"center\" "
            "textpadding=\"6,0,6,4\" text=\"two lines of a centred text\"/>"
            "<TextEx name=\"left\" width=\"120\" height=\"90\" textpadding=\"6,3,6,4\" "
            "text=\"two lines of a left text\"/></VerticalLayout>",
            QSize(300, 300), dpi);
        auto *centred = tree->Find<CTextExUI>(QStringLiteral("centred"));
        const QMargins padding = centred->GetTextPadding();
        // The measured height includes the top and bottom text padding, so both come off to leave
        // the bare text.
        const int textHeight = centred->MeasureTextHeight(centred->GetFixedWidth()) - padding.top()
                               - padding.bottom();
        EXPECT_GT(textHeight, 0);
        // The top is stored in skin units and scaled back to pixels when read, and that rounding
        // may shift it by a pixel.
        EXPECT_NEAR(padding.top(), (centred->GetFixedHeight() - textHeight) / 2, 1);
        EXPECT_EQ(padding.left(), tree->pm.ScaleValue(6));
        EXPECT_EQ(padding.bottom(), tree->pm.ScaleValue(4));
        // Without the centred style SetPos leaves the padding as the markup gave it.
        EXPECT_EQ(tree->Find<CTextExUI>(QStringLiteral("left"))->GetTextPadding().top(),
                  tree->pm.ScaleValue(3));
    }
}
