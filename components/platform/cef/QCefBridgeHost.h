// The object that the page-side bridge script reaches over the web channel. It carries calls and
// answers only; the view decides what to let through. Internal to the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class QCefBridgeHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // window.CallBridge.invokeMethod(name, ...args)
    Q_INVOKABLE void invoke(const QString &method, const QVariantList &arguments)
    {
        emit methodCalled(method, arguments);
    }
    // window.CefViewQuery: `pageId` is the page's own number for the request.
    Q_INVOKABLE void query(int pageId, const QString &request) { emit queryAsked(pageId, request); }

signals:
    void methodCalled(const QString &method, const QVariantList &arguments);
    void queryAsked(int pageId, const QString &request);

    // To the page.
    void eventRaised(const QString &name, const QVariantList &arguments);
    void queryAnswered(int pageId, bool success, const QString &response, int error);
};
