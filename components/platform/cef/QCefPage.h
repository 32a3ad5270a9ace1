// The page behind a QCefView: it hands navigations and new-window requests to the view's hooks,
// decides certificate errors, and reports console lines with the view's levels. Internal to the
// facade.
#pragma once

#include <QWebEnginePage>

#include <functional>

class QCefPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // Called before every navigation of every frame; false cancels it.
    using NavigationHook = std::function<bool(const QUrl &url, bool isMainFrame)>;
    // Called once per new-window request with the new page's first target.
    using NewWindowHook = std::function<void(const QUrl &url, int disposition)>;

    QCefPage(NavigationHook navigation, NewWindowHook newWindow, QObject *parent);

    // Certificate errors of the current load: -201 for a certificate outside its dates, else the
    // first refused error's number; 0 when none was refused.
    int refusedCertificateError() const { return m_refusedCertificateError; }
    void clearRefusedCertificateError() { m_refusedCertificateError = 0; }

    // Console levels as the view reports them: info 2, warning 3, error 4.
    static int consoleLevel(JavaScriptConsoleMessageLevel level);

signals:
    void mainFrameNavigationAccepted(int navigationType);
    void mainFrameNavigationRefused();
    void consoleLine(const QString &message, int level);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    bool certificateError(const QWebEngineCertificateError &error) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceId) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    NavigationHook m_navigation;
    NewWindowHook m_newWindow;
    int m_refusedCertificateError = 0;
};
