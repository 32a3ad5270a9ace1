// A web window as the models see it: an independent window hosting a web view with the
// JavaScript bridge, its load events, script results and bridge calls. The web-view library
// implements it; the client installs the factory through the model that opens such windows.
// Qt WebEngine has no frame API: every event and script is the main frame's.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

class IWebViewWindow : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setTitle(const QString &title) = 0;
    // Remembers the address and navigates to it.
    virtual void setUrl(const QString &url) = 0;
    virtual void setViewFlag(bool flag) = 0;
    // Hands the script to the page; the result arrives as sigJSResult(context, result).
    virtual bool executeJavascriptWithResult(qint64 frameId, const QString &script,
                                             const QString &url, const QString &context) = 0;
    // The address the main frame shows.
    virtual QUrl currentUrl() const = 0;
    virtual void resize(int width, int height) = 0;
    virtual QSize size() const = 0;
    // Centres the window on the screen under the cursor, shows it restored, raises, activates.
    virtual void showCenteredOnCursorScreen() = 0;
    // Closes the window; `closed` follows.
    virtual void close() = 0;
    virtual QString windowTitle() const = 0;

signals:
    void closed();
    void loadStart(int browserId, qint64 frameId, bool isMainFrame, int transitionType);
    void loadEnd(int browserId, qint64 frameId, bool isMainFrame, int httpStatusCode);
    void sigJSResult(QString title, QString content);
    void sigInvokeMethod(int browserId, qint64 frameId, QString method, QVariantList arguments);
};
