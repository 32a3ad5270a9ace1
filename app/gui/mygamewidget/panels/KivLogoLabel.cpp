/*
 * Replaces QLabel's painting altogether, so the pixmap is stretched to the label's rectangle
 * without keeping proportions, and an empty label paints nothing.
 */
#include "KivLogoLabel.h"

#include <QPainter>

KivLogoLabel::KivLogoLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void KivLogoLabel::paintEvent(QPaintEvent *)
{
    const QPixmap picture = pixmap(Qt::ReturnByValue);
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture);
}
