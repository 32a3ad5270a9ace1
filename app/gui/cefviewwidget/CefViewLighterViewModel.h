// The view model of the light web view of panels and dialogs: a small bridge table (orders,
// binding, community, clipboard, dialogs, child control, banner size), two queries, the account
// SDK's bridge script injected at every load start, and load results as the view's signals. It
// acts on its view only through the Delegate.
#pragma once

#include "QCefEvent.h"
#include "QCefQuery.h"

#include <QJsonObject>
#include <QObject>
#include <QRegion>
#include <QString>
#include <QVariantList>

#include <memory>

class CefViewLighterViewModel : public QObject,
                                public std::enable_shared_from_this<CefViewLighterViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool vResponseQCefQuery(const QCefQuery &query) = 0;
        virtual bool vBroadcastEvent(const QCefEvent &event) = 0;
        virtual bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code,
                                                  const QString &url, const QString &context)
            = 0;
        virtual void vOnLoaded(int httpStatusCode) = 0;
        virtual void vOnLoadError() = 0;
        virtual void vWebAction(int action) = 0;
        // The view's dynamic property as text; empty when absent.
        virtual QString vGetProperty(const QString &name) = 0;
        virtual void vResize(int width, int height) = 0;
    };

    // The script that gives the account SDK's pages window.VarskJSBridge.postMsgToNative, which
    // reaches the method table as "childControl".
    static const QString kLoginBridgeScript;

    explicit CefViewLighterViewModel(Delegate *delegate);

    qint64 lastFrameId() const { return m_lastFrameId; }

public slots:
    void onInvokeMethod(int browserId, qint64 frameId, const QString &method,
                        const QVariantList &arguments);
    void onQCefQueryRequest(int browserId, qint64 frameId, const QCefQuery &query);
    void onJavascriptResult(int browserId, qint64 frameId, const QString &context,
                            const QVariant &result);
    void onLoadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void onLoadingStateChanged(int browserId, bool isLoading, bool canGoBack, bool canGoForward);
    void onLoadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void onLoadError(int browserId, qint64 frameId, bool isMainFrame, int errorCode,
                     const QString &errorMsg, const QString &failedUrl);
    void onDraggableRegionChanged(const QRegion &draggableRegion,
                                  const QRegion &nonDraggableRegion);
    void onAddressChanged(qint64 frameId, const QString &url);
    void injectToLogin();

private:
    void childControl(const QVariantList &arguments);
    void setBannerView(const QJsonObject *params);
    void respond(QCefQuery query, bool success, const QString &text);

    Delegate *const m_delegate;
    QRegion m_draggable;
    QRegion m_nonDraggable;
    qint64 m_lastFrameId = 0;
};
