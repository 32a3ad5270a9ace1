/*
 * Lets QWidget handle the pointer's entry first, then reports it.
 */
#include "ClipWidget.h"

void ClipWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    emit sigEnter();
}
