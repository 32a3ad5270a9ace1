// A web view embedded in a client widget: it starts loading its URL at once, paints the
// settings' background colour behind the page, and reports the end of a load and the page's
// full-screen requests.
#pragma once

#include <QWebEngineView>

class QCefSetting;

class CefViewWidget : public QWebEngineView
{
    Q_OBJECT

public:
    static constexpr int kBrowserId = 1;
    static constexpr int kMainFrameId = 1;

    CefViewWidget(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr);

signals:
    // httpStatusCode: 200 for a page that loaded, 0 for a failed load.
    void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void fullscreenModeChanged(bool fullscreen);
};
