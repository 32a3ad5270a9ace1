// The client's web view: a widget that shows one page in Qt WebEngine and links it with the client
// through the bridge object that QCefConfig names (window.CallBridge) and window.CefViewQuery.
//
// Only the main frame has the bridge, its load events and its scripts: the browser id is fixed per
// view (a process-wide counter from 1) and the frame id is always 0. A page reaches the client
// only while the main frame's document comes from a trusted origin (QCefConfig's list plus those
// added with addTrustedOrigin): from any other origin a method call is dropped, a query is
// answered with failure (0, "no such method") and events are not delivered.
//
// Load events: loadStart once per load whose main-frame navigation the before-navigation hook
// accepted; then loadEnd with status 200 for success, or loadError with -201 for a certificate
// refused for its dates, another refused certificate's own error number, or -2 for every other
// failure (any HTTP status from 400 up included) and for an ended render process. A load whose
// navigations the hook all refused sends neither.
#pragma once

#include "QCefEvent.h"
#include "QCefQuery.h"

#include <QList>
#include <QRegion>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <memory>

class QCefSetting;

class QCefView : public QWidget
{
    Q_OBJECT

public:
    // The dispositions of onNewWindowRequest.
    enum WindowOpenDisposition {
        CurrentTab = 1,
        NewForegroundTab = 3,
        NewBackgroundTab = 4,
        NewPopup = 5,
        NewWindow = 6,
    };

    // The frame id of every event, script and query: the main frame's.
    static constexpr qint64 kMainFrameId = 0;

    // Starts loading `url` at once. `setting` may be null (white background, images on).
    QCefView(const QString &url, const QCefSetting *setting, QWidget *parent = nullptr);
    ~QCefView() override;

    int browserId() const;

    void navigateToUrl(const QString &url);
    bool browserCanGoBack() const;
    bool browserCanGoForward() const;
    void browserGoBack();
    void browserGoForward();
    bool browserIsLoading() const;
    void browserReload();
    void browserReloadIgnoreCache();
    void browserStopLoad();

    // Delivers the event to the page's listeners; false when the document is not trusted or there
    // is no live page.
    bool broadcastEvent(const QCefEvent &event);
    // Answers a query of the current document once: false for an unknown or answered query, or
    // for one asked by an earlier document.
    bool responseQCefQuery(const QCefQuery &query);
    // Runs `code` as a function body in the main world; its return value comes back through
    // reportJavascriptResult with `context`. A script that throws reports nothing (it is logged).
    // False only when there is no live page. `frameId` and `url` are not used.
    bool executeJavascriptWithResult(qint64 frameId, const QString &code, const QString &url,
                                     const QString &context);

    // Adds the origin (scheme, host, port) of `url` to the trusted ones.
    void addTrustedOrigin(const QUrl &url);
    bool isTrustedOrigin(const QUrl &url) const;
    // The origin of the main frame's current document.
    QUrl currentOrigin() const;
    // During onNavigationRequest: whether the navigation is the main frame's.
    bool isMainFrameNavigation() const;

public slots:
    // Qt WebEngine renders on screen changes by itself: nothing to do.
    void onRerender();

signals:
    void loadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void loadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void loadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode,
                   const QString &errorMsg, const QString &failedUrl);
    // Never emitted: Qt WebEngine reports no draggable regions.
    void draggableRegionChanged(const QRegion &draggableRegion, const QRegion &nonDraggableRegion);
    void addressChanged(qint64 frameId, const QString &url);
    void fullscreenModeChanged(bool fullscreen);
    // level: 2 info, 3 warning, 4 error.
    void consoleMessage(const QString &message, int level);
    void invokeMethod(int browserId, qint64 frameId, const QString &method,
                      const QVariantList &arguments);
    void cefQueryRequest(int browserId, qint64 frameId, const QCefQuery &query);
    void reportJavascriptResult(int browserId, qint64 frameId, const QString &context,
                                const QVariant &result);

protected:
    // Before every navigation of every frame; false cancels it. Default true.
    virtual bool onNavigationRequest(const QString &url);
    // A page asked for a new window or tab. No window is ever made; the result tells whether the
    // view handled the request. Default false.
    virtual bool onNewWindowRequest(qint64 frameId, const QString &targetUrl,
                                    const QString &targetFrameName, int disposition,
                                    QCefSetting &settings);

    // A press or release sent to the view goes on to the page as a click at the same position.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class QCefPage;
    class Private;
    std::unique_ptr<Private> d;
};
