// The helper object: one browser profile, the views made as children of the caller's windows,
// and the bridge through which trusted pages reach the caller's handler.
#pragma once

#include "webview_support_helper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class CallbackThread;
class QWebEngineProfile;
class QWebEngineView;

// The page side of the bridge: window.mwsInvoke(text) of a trusted page arrives here.
class BridgeEndpoint : public QObject
{
    Q_OBJECT

public:
    BridgeEndpoint(class HelperSupport *owner, QWebEngineView *view);

public slots:
    void invoke(const QString &text);

private:
    HelperSupport *m_owner;
    QPointer<QWebEngineView> m_view;
};

class HelperSupport
{
public:
    HelperSupport();
    ~HelperSupport();

    void SetExtensionJson(const QByteArray &json);
    bool Initialize(float scale);
    void SetPageLoadCallback(WebviewPageLoadCallback callback) { m_pageLoad = callback; }
    void SetBridgeHandler(WebviewJsBridgeHandler handler, QStringList names);

    void CreateChild(std::uint64_t parent, const QRect &physical, const QUrl &url);
    void LoadUrl(const QUrl &url);
    void Resize(const QRect &physical);
    void ExecuteJavaScript(const QString &script);
    void ClearBrowserData();

    // Whether `url` is an https page of a trusted origin.
    bool IsTrusted(const QUrl &url) const;
    // From a page's bridge: hands "name:param" to the handler on the helper's thread when the
    // view shows a trusted page of the origin the caller asked it to open, and the name is
    // registered.
    void Invoke(const QUrl &page, const QString &text);

private:
    // Deletes the views and the profile while the engine still runs: at Destroy, or before the
    // application ends, whichever is first.
    void ReleaseBrowsers();
    static void ReleaseAllBrowsers();
    // $XDG_DATA_HOME/Orlimar/Tolv/webview/<channel name>, made by Initialize.
    QString ProfileFolder() const;
    QWebEngineProfile *Profile();
    void PostPageLoad(bool loading);

    QString m_channelName = QStringLiteral("tolv");
    QStringList m_trustedOrigins; // "scheme://host:port"
    QString m_caFile;
    float m_scale = 1.0f;
    WebviewPageLoadCallback m_pageLoad = nullptr;
    WebviewJsBridgeHandler m_handler = nullptr;
    QStringList m_handlerNames;
    QWebEngineProfile *m_profile = nullptr;
    QPointer<QWebEngineView> m_view;         // the one the calls act on: the last made
    QList<QPointer<QWebEngineView>> m_views; // every view made
    QString m_requestedOrigin;               // of the last URL the caller opened
    std::unique_ptr<CallbackThread> m_callbacks;
};
