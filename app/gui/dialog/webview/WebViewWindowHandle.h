// A BackButtonWebViewWindow as the models see a web window (IWebViewWindow): the student
// verification opens its page through it. The page's origin is trusted by the window's bridge.
// The handle outlives its window; once the window is gone it answers as an empty window.
//
// The window's address is the main frame's: while a navigation loads, the address it goes to.
// A script handed over while a page loads runs in the new page as its document is created.
#pragma once

#include "IWebViewWindow.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>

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

    BackButtonWebViewWindow *window() const;

private:
    void onLoadStart();
    void onLoadEnd();

    QPointer<BackButtonWebViewWindow> m_window;
    QUrl m_address;
    bool m_loading = false;
    QStringList m_pendingScripts; // names of the scripts waiting for the loading page
    int m_scriptCount = 0;
};
