#include "CefViewWidget.h"

#include "QCefSetting.h"

#include <QUrl>
#include <QWebEngineFullScreenRequest>

CefViewWidget::CefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent)
    : QWebEngineView(parent)
{
    if (setting)
        page()->setBackgroundColor(setting->backgroundColor());
    connect(this, &QWebEngineView::loadFinished, this,
            [this](bool ok) { emit loadEnd(kBrowserId, kMainFrameId, true, ok ? 200 : 0); });
    connect(page(), &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) {
                request.accept();
                emit fullscreenModeChanged(request.toggleOn());
            });
    load(QUrl(url));
}
