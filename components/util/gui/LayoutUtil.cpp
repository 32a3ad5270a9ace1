/*
 * Builds spacers whose size policies decide which direction may stretch, and empties layouts
 * recursively.
 */
#include "LayoutUtil.h"

#include <QLayout>
#include <QSpacerItem>
#include <QWidget>

namespace Util {

QSpacerItem *createHSpacer(QSizePolicy::Policy horizontalPolicy, int width)
{
    return new QSpacerItem(width, 0, horizontalPolicy, QSizePolicy::Minimum);
}

QSpacerItem *createFixedHSpacer(int width, int height)
{
    return new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSpacerItem *createVSpacer(int height)
{
    return new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
}

QSpacerItem *createFixedVSpacer(int height, int width)
{
    return new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    // takeAt(0) shifts the remaining items forward and returns null once none are left, which ends
    // the loop.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            // The item does not own its widget, so it is deleted separately. This happens at once,
            // so do not call from a signal handler of a widget in this layout.
            delete widget;
        }
        // A nested layout is its own item: emptied here, deleted with the item below.
        clearLayout(item->layout());
        delete item;
    }
}

void setRetainSizeWhenHidden(QWidget *widget, bool retain)
{
    // sizePolicy() returns a copy, which must be set back to take effect.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(retain);
    widget->setSizePolicy(policy);
}

} // namespace Util
