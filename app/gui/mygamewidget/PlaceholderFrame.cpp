/*
 * Prepares a bare page widget so that it paints its own dark background and has a layout.
 */
#include "PlaceholderFrame.h"

#include <QVBoxLayout>
#include <QWidget>

QVBoxLayout *setupPlaceholderFrame(QWidget *page)
{
    // A QWidget subclass paints a style sheet background only with this attribute. The #widget
    // selector keeps the colour off children with other names.
    page->setAttribute(Qt::WA_StyledBackground);
    page->setObjectName(QStringLiteral("widget"));
    page->setStyleSheet(QStringLiteral("#widget{background:#121214}"));
    return new QVBoxLayout(page);
}
