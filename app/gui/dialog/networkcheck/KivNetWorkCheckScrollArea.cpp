/*
 * Gives the scroll area its look and size behaviour and offers slots that move its bars from
 * outside. The style sheets are tied to the object name and to the bar, so the frame does not
 * spread to the widgets inside.
 */
#include "KivNetWorkCheckScrollArea.h"

#include <QScrollBar>

KivNetWorkCheckScrollArea::KivNetWorkCheckScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // The inner widget follows the viewport's width, which suits a list whose horizontal bar is
    // switched off.
    setWidgetResizable(true);
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("netWorkCheckScrollArea"));
    setStyleSheet(QStringLiteral("#netWorkCheckScrollArea{background: transparent;border-radius: "
                                 "4px; border:1px solid #323339;}"));
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:rgba(50, 51, 57, 1);}"
        "QScrollBar::handle:vertical{background:rgba(255, 255, 255, 0.3);border-radius:2px;}"
        "QScrollBar::handle:vertical:hover,QScrollBar::handle:vertical:pressed"
        "{background:rgba(255,255,255,0.2);}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;border:none;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical"
        "{height:0px;background:transparent;border:none;}"));
}

KivNetWorkCheckScrollArea::~KivNetWorkCheckScrollArea() = default;

// QScrollBar clamps the value: with a range of 0 to 100, 120 becomes 100.
void KivNetWorkCheckScrollArea::onVScrollValueChanged(int value)
{
    verticalScrollBar()->setValue(value);
}

// The bar is hidden by policy but still holds a position, so this can shift the content.
void KivNetWorkCheckScrollArea::onHScrollValueChanged(int value)
{
    horizontalScrollBar()->setValue(value);
}

void KivNetWorkCheckScrollArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}
