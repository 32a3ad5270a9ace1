// A transparent layer over a web view, for the native controls a page lays over its web page:
// the web view lays out its engine view itself, so the controls cannot share its layout. The
// layer follows the web view's size, stays above the engine's view and takes the pointer only
// over its pointer area, so that the page under the rest of it stays clickable.
#pragma once

#include <QPointer>
#include <QWidget>

class WebViewLayer : public QWidget
{
    Q_OBJECT

public:
    explicit WebViewLayer(QWidget *webView);

    // The child of the layer over which the layer takes the pointer; its geometry is followed.
    void setPointerArea(QWidget *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followPointerArea();

    QPointer<QWidget> m_area;
};
