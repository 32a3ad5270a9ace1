/*
 * Draws a flat coloured segment that switches between two colours and reports the pointer entering
 * and leaving by its index. Hover events change the segment's own state first and then emit, so a
 * receiver already sees the new state. The owner can set the same state through `setActive`, and
 * painting reads nothing else to choose the colour.
 */
#include "KivIndicatorButton.h"

#include <QPainter>

namespace {

// A widget attribute number given by the attribute map, when it is one.
void setAttributeFrom(QWidget *widget, const ViewParams &attributes, const QString &key)
{
    // A missing or non-numeric value converts to 0, which the range check rejects, so no attribute
    // is set.
    const int attribute = attributes.value(key).toInt();
    if (attribute >= 1 && attribute <= 131)
        widget->setAttribute(Qt::WidgetAttribute(attribute));
}

} // namespace

KivIndicatorButton::KivIndicatorButton(int index, const QSize &size, const QColor &activeColour,
                                       const QColor &normalColour, const QString &objectName,
                                       const ViewParams &attributes, QWidget *parent)
    : KivBasePushButton(parent, attributes)
    , m_index(index)
    , m_activeColour(activeColour)
    , m_normalColour(normalColour)
{
    setFixedSize(size);
    setObjectName(objectName);
    const QString sheet = attributes.value(QStringLiteral("indicator_btn_stylesheet"));
    // The fallback sheet removes the border and background, leaving the colour from `paintEvent`
    // as the visible part.
    setStyleSheet(sheet.isEmpty()
                      ? QStringLiteral("background-color: rgba(255, 255, 255, 0); border: none;")
                      : sheet);
    setAttributeFrom(this, attributes, QStringLiteral("indicator_btn_attribute"));
}

void KivIndicatorButton::setActive(bool active)
{
    m_active = active;
    update();
}

void KivIndicatorButton::enterEvent(QEvent *event)
{
    KivBasePushButton::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
    setActive(true);
    emit signalActivated(m_index);
}

void KivIndicatorButton::leaveEvent(QEvent *event)
{
    KivBasePushButton::leaveEvent(event);
    unsetCursor();
    setActive(false);
    emit signalDisActivated(m_index);
}

void KivIndicatorButton::paintEvent(QPaintEvent *event)
{
    KivBasePushButton::paintEvent(event);
    const QColor colour = m_active ? m_activeColour : m_normalColour;
    // A fully transparent colour would change no pixel, so no painter is set up.
    if (colour.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), colour);
}
