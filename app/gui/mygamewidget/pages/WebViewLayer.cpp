#include "WebViewLayer.h"

#include <QEvent>

WebViewLayer::WebViewLayer(QWidget *webView) : QWidget(webView)
{
    webView->installEventFilter(this);
    setGeometry(webView->rect());
    followPointerArea();
}

void WebViewLayer::setPointerArea(QWidget *area)
{
    m_area = area;
    area->installEventFilter(this);
    followPointerArea();
}

void WebViewLayer::followPointerArea()
{
    const QRect area = m_area ? m_area->geometry() : QRect();
    // An empty mask would take the pointer everywhere: a pixel at the corner stands for none.
    setMask(area.isEmpty() ? QRect(0, 0, 1, 1) : area);
}

bool WebViewLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        raise();
    } else if (watched == m_area
               && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        followPointerArea();
    }
    return QWidget::eventFilter(watched, event);
}
