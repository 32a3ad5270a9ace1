/*
 * Lets controls take their size and place from measured text instead of from the markup alone.
 * Both row layouts hand each attribute to a TextGravity first and pass on what it does not know.
 * Their SetPos runs the base layout, measures the texts, and then moves the children by the
 * gravity. The text control works the other way round: it stays where it is and changes its top
 * padding. Limits and stored paddings are in skin units, while positions are in pixels, so values
 * are converted where the two meet.
 */
#include "text_layout.h"

#include "control_utils.h"
#include "rich_text.h"

using namespace Tolv_DuiLib;

namespace {

int RightEdge(const QRect &rc)
{
    // QRect::right() is left + width - 1; the arithmetic here needs the edge just past the last
    // pixel.
    return rc.left() + rc.width();
}

QRect FromEdges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

} // namespace

// --- TextGravity

bool TextGravity::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("gravity")) {
        // A later word wins: "left right" is right.
        if (value.contains(QLatin1String("left")))
            gravity = Left;
        // Separate tests rather than an else chain, so the order of these checks decides between
        // several words: "right center" is also right.
        if (value.contains(QLatin1String("center")))
            gravity = Center;
        if (value.contains(QLatin1String("right")))
            gravity = Right;
        return true;
    }
    if (name == QLatin1String("textmaxwidth")) {
        // A value that is not a number becomes 0, which means no limit.
        maxTextWidth = value.toInt();
        return true;
    }
    return false;
}

// In [0, 300) a width of 100 ends at 200 when centred, at 300 when right and at 100 when left.
// Content wider than the room sticks out: 340 centred ends at 320, 20 past each side.
int TextGravity::ContentRight(int left, int right, int width) const
{
    switch (gravity) {
    case Center:
        return right - (right - left - width) / 2;
    case Right:
        return right;
    default:
        return left + width;
    }
}

// --- CIconTextLayoutUI

void CIconTextLayoutUI::SetAttribute(const QString &name, const QString &value)
{
    if (!m_gravity.SetAttribute(name, value))
        CHorizontalLayoutUI::SetAttribute(name, value);
}

void CIconTextLayoutUI::SetPos(const QRect &rc)
{
    // The base layout places both children first, and each early return below leaves that
    // placement standing.
    CHorizontalLayoutUI::SetPos(rc);
    if (GetCount() != 2)
        return;
    CControlUI *icon = GetItemAt(0);
    auto *label = dynamic_cast<CLabelUI *>(GetItemAt(1));
    if (!label)
        return;
    int textWidth = MeasureTextWidth(m_pManager, label->GetFont(), label->GetText(), false);
    if (textWidth == 0)
        return;
    // The limit is scaled to pixels before it is compared with the measured width. The default of
    // -1, like 0, leaves the text uncut.
    const int maxWidth = Scale(m_gravity.maxTextWidth);
    if (maxWidth > 0 && maxWidth < textWidth)
        textWidth = maxWidth;
    const QMargins iconPadding = icon->GetPadding();
    const QMargins labelPadding = label->GetPadding();
    const int contentWidth = icon->GetFixedWidth() + iconPadding.left() + iconPadding.right()
                             + labelPadding.left() + labelPadding.right() + textWidth;
    const int contentRight
        = m_gravity.ContentRight(m_rcItem.left(), RightEdge(m_rcItem), contentWidth);

    // The block is laid out from its right edge leftwards: label padding, text, label padding,
    // icon padding, icon. The label must be done first, as the icon's edge follows from labelLeft.
    const int labelRight = contentRight - labelPadding.right();
    const int labelLeft = labelRight - textWidth;
    const int labelTop = m_rcItem.top() + labelPadding.top();
    label->SetPos(FromEdges(labelLeft, labelTop, labelRight, labelTop + label->GetFixedHeight()));

    const int iconRight = labelLeft - labelPadding.left() - iconPadding.right();
    const int iconTop = m_rcItem.top() + iconPadding.top();
    icon->SetPos(FromEdges(iconRight - icon->GetFixedWidth(), iconTop, iconRight,
                           iconTop + icon->GetFixedHeight()));
}

// --- CWrapContentTextLayoutUI

void CWrapContentTextLayoutUI::SetAttribute(const QString &name, const QString &value)
{
    if (!m_gravity.SetAttribute(name, value))
        CHorizontalLayoutUI::SetAttribute(name, value);
}

// Works in two passes, because the offset depends on the total width: the first measures the
// visible children and sums them up, the second places them with the widths kept in `placed`.
void CWrapContentTextLayoutUI::SetPos(const QRect &rc)
{
    CHorizontalLayoutUI::SetPos(rc);
    const int maxWidth = Scale(m_gravity.maxTextWidth);
    std::vector<std::pair<CControlUI *, int>> placed;
    int total = 0;
    for (CControlUI *child : m_items) {
        if (!child->IsVisible())
            continue;
        int width = child->GetFixedWidth();
        if (auto *label = dynamic_cast<CLabelUI *>(child)) {
            const QMargins textPadding = label->GetTextPadding();
            width = MeasureTextWidth(m_pManager, label->GetFont(), label->GetText(),
                                     label->IsShowHtml())
                    + textPadding.left() + textPadding.right();
            // The limit covers the text together with its textpadding; children that are not
            // labels keep their fixed width.
            if (maxWidth > 0)
                width = std::min(width, maxWidth);
        }
        const QMargins padding = child->GetPadding();
        total += width + padding.left() + padding.right();
        placed.emplace_back(child, width);
    }
    switch (m_gravity.gravity) {
    case TextGravity::Center:
        // Counted from the layout's fixed width, not from rc. Children wider than that give a
        // negative offset: a total of 340 in 300 starts at -20 when centred and at -40 when right.
        m_startOffset = (GetFixedWidth() - total) / 2;
        break;
    case TextGravity::Right:
        m_startOffset = GetFixedWidth() - total;
        break;
    default:
        m_startOffset = 0;
    }
    int x = m_rcItem.left() + m_startOffset;
    for (const auto &[child, width] : placed) {
        const QMargins padding = child->GetPadding();
        const int left = x + padding.left();
        const QRect &current = child->GetPos();
        // Only x and width change; top and height stay as the base layout set them.
        child->SetPos(QRect(left, current.top(), width, current.height()));
        x = left + width + padding.right();
    }
}

// --- CTextExUI

void CTextExUI::SetPos(const QRect &rc)
{
    CTextUI::SetPos(rc);
    if (!(m_uTextStyle & DT_CENTER))
        return;
    const QMargins padding = GetTextPadding();
    // Taking off the current paddings keeps a top set by an earlier call out of the sum. A text 30
    // high in a control of 90 gets a top of 30.
    const int textHeight = MeasureTextHeight(GetFixedWidth()) - padding.top() - padding.bottom();
    const int top = (GetFixedHeight() - textHeight) / 2;
    // m_rcTextPadding holds skin units, so the pixel value is converted back before it is stored.
    m_rcTextPadding.setTop(ToSkinUnits(m_pManager, top));
    Invalidate();
}
