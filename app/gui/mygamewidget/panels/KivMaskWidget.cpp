/*
 * Paints a pixmap stretched to the widget's fixed size, whatever the pixmap's own proportions.
 */
#include "KivMaskWidget.h"

#include <QPainter>

KivMaskWidget::KivMaskWidget(QWidget *parent, const QSize &size, int cornerRadius,
                             const QPixmap &pixmap)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_size(size)
    , m_pixmap(pixmap)
{
    // An explicitly hidden child stays hidden when its parent is shown, so the owner has to show
    // it itself.
    hide();
    setFixedSize(m_size);
    setStyleSheet(QStringLiteral("background:transparent;border-radius:%1%2")
                      .arg(m_cornerRadius)
                      .arg(QStringLiteral("px")));
}

void KivMaskWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(QPoint(0, 0), m_size), m_pixmap);
}
