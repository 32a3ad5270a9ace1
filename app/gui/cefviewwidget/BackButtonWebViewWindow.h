// An independent window with a back button that hosts a web view with the JavaScript bridge:
// pages reach the client through `window.CallBridge.invokeMethod(method, params)` (a script
// injected into every page sets it up over QWebChannel), which arrives as sigInvokeMethod.
// Certificates are accepted only when the chain ends at the extra CA of the HTTP layer's setting.
//
// The window's address is the main frame's: while a navigation loads, the address it goes to.
// A script handed over while a page loads runs in the new page as its document is created.
#pragma once

#include "IWebViewWindow.h"

#include <QPointer>

class QWebEngineView;
class QWidget;

namespace cefview {
class WindowPage;
class WindowBridge;
} // namespace cefview

class BackButtonWebViewWindow : public IWebViewWindow
{
    Q_OBJECT

public:
    static constexpr int kMainFrameId = 1;
    static constexpr int kBrowserId = 1;

    explicit BackButtonWebViewWindow(const QString &url, QWidget *parent = nullptr);
    ~BackButtonWebViewWindow() override;

    void setTitle(const QString &title) override;
    void setUrl(const QString &url) override;
    void setViewFlag(bool flag) override;
    bool executeJavascriptWithResult(qint64 frameId, const QString &script, const QString &url,
                                     const QString &context) override;
    QUrl currentUrl() const override;
    void resize(int width, int height) override;
    QSize size() const override;
    void showCenteredOnCursorScreen() override;
    void close() override;
    QString windowTitle() const override;

    QWidget *widget() const;
    QWebEngineView *view() const;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onLoadStarted();
    void onLoadFinished(bool ok);

    QPointer<QWidget> m_window;
    QWebEngineView *m_view;
    cefview::WindowPage *m_page;
    cefview::WindowBridge *m_bridge;
    QString m_url;
    bool m_loading = false;
    QStringList m_pendingScripts;  // names of the scripts waiting for the loading page
    QStringList m_pendingContexts; // their contexts, answered once the page has loaded
    int m_scriptCount = 0;
};

// Centres `window` on the screen under the mouse cursor (the primary screen if none), then shows
// it restored, raises and activates it.
void showCenteredOnCursorScreen(QWidget *window);
