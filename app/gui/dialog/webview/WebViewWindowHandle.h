// A BackButtonWebViewWindow as the models see a web window (IWebViewWindow): the student
// verification opens its page through it. The page's origin is trusted by the window's bridge.
// The handle outlives its window; once the window is gone it answers as an empty window.
#pragma once

#include "IWebViewWindow.h"

#include <QPointer>

class BackButtonWebViewWindow;

class WebViewWindowHandle : public IWebViewWindow
{
    Q_OBJECT

public:
    // Opens a window on `url` (not shown yet).
    explicit WebViewWindowHandle(const QString &url);
    ~WebViewWindowHandle() override;

    void setTitle(const QString &title) override;
    void setUrl(const QString &url) override;
    void setViewFlag(bool flag) override;
    bool executeJavascriptWithResult(qint64 frameId, const QString &script, const QString &url,
                                     const QString &context) override;
    // The origin of the page's current document (what the models compare).
    QUrl currentUrl() const override;
    void resize(int width, int height) override;
    QSize size() const override;
    void showCenteredOnCursorScreen() override;
    void close() override;
    QString windowTitle() const override;

    BackButtonWebViewWindow *window() const { return m_window; }

private:
    QPointer<BackButtonWebViewWindow> m_window;
};
