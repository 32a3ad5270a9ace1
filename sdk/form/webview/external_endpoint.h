// The native end of a trusted page's window.external: a call counts only while the view shows a
// trusted page, and goes to the control's event handler.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CWebBrowserEventHandler;
class QWebEngineView;

class ExternalEndpoint : public QObject
{
    Q_OBJECT

public:
    ExternalEndpoint(QWebEngineView *view, CWebBrowserEventHandler **handler);

public slots:
    void invoke(const QString &name, const QString &argument);

private:
    QPointer<QWebEngineView> m_view;
    CWebBrowserEventHandler **m_handler;
};
