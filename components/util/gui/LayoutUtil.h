// Spacer items, emptying layouts and one size-policy flag for the client's windows. The spacer
// factories return a new item that the caller owns until it adds it to a layout.
#pragma once

#include <QSizePolicy>

class QLayout;
class QSpacerItem;
class QWidget;

namespace Util {

// Width x 0, the given horizontal policy, vertical Minimum.
QSpacerItem *createHSpacer(QSizePolicy::Policy horizontalPolicy, int width);
// Width x height, horizontal Fixed, vertical Minimum.
QSpacerItem *createFixedHSpacer(int width, int height);
// 0 x height, horizontal Minimum, vertical MinimumExpanding.
QSpacerItem *createVSpacer(int height);
// Width x height, horizontal Minimum, vertical Fixed.
QSpacerItem *createFixedVSpacer(int height, int width);

// Takes every item out of the layout, front first: a widget is detached and deleted, a nested
// layout is emptied the same way and deleted, every other item deleted. A null layout is left.
void clearLayout(QLayout *layout);

// Sets the widget's retain-size-when-hidden flag of its size policy.
void setRetainSizeWhenHidden(QWidget *widget, bool retain);

} // namespace Util
