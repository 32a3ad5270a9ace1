#include "KivBasePushButton.h"

#include <QStyle>

KivBasePushButton::KivBasePushButton(QWidget *parent, const ViewParams &params)
    : QPushButton(parent)
    , m_params(params)
{
    setFocusPolicy(Qt::NoFocus);
}

KivBasePushButton::~KivBasePushButton() = default;

void KivBasePushButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
}

void KivBasePushButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    unsetCursor();
}

void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void setMaximizedProperty(QWidget *widget, bool restored)
{
    widget->setProperty("isMax", !restored);
    repolish(widget);
    widget->repaint();
}
