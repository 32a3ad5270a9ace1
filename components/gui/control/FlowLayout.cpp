#include "FlowLayout.h"

#include <QApplication>
#include <QWidget>

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(m_items);
}

void FlowLayout::setSpacings(int horizontal, int vertical)
{
    m_hSpacing = horizontal;
    m_vSpacing = vertical;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::count() const
{
    return m_items.size();
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    const bool uniform = m.left() == m.top() && m.top() == m.right() && m.right() == m.bottom();
    const int margin = uniform ? m.left() : -1;
    return size + QSize(2 * margin, 2 * margin);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

int FlowLayout::spacingFor(QLayoutItem *item, int stored, QStyle::PixelMetric metric,
                           Qt::Orientation orientation) const
{
    if (stored >= 0)
        return stored;
    int smart = -1;
    if (QObject *owner = parent()) {
        if (owner->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(owner);
            smart = widget->style()->pixelMetric(metric, nullptr, widget);
        } else {
            smart = static_cast<QLayout *>(owner)->spacing();
        }
    }
    if (smart != -1)
        return smart;
    // An item without a widget (a spacer, a nested layout) asks the application style.
    QWidget *widget = item->widget();
    QStyle *style = widget ? widget->style() : QApplication::style();
    return style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation,
                                nullptr, widget);
}

int FlowLayout::place(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        const int sx = spacingFor(item, m_hSpacing, QStyle::PM_LayoutHorizontalSpacing,
                                  Qt::Horizontal);
        const int sy = spacingFor(item, m_vSpacing, QStyle::PM_LayoutVerticalSpacing,
                                  Qt::Vertical);
        int nextX = x + hint.width() + sx;
        if (nextX - sx > area.right() && lineHeight > 0) {
            x = area.x();
            y = y + lineHeight + sy;
            nextX = x + hint.width() + sx;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y() + m.bottom();
}
