/*
 * Answers the engine's callbacks for one page and turns them into hook calls and signals. A
 * navigation goes to the hook first, and for the main frame the verdict is then signalled, so the
 * view can match it with the engine's load signals. A new-window request gets a temporary page
 * that learns the target and refuses it. A certificate error is judged by dates first and by the
 * extra CA second, and the first refusal is remembered until the view clears it.
 */
#include "QCefPage.h"

#include "QCefContext.h"

#include <QDateTime>
#include <QWebEngineCertificateError>

#include <spdlog/spdlog.h>

namespace {

constexpr int kCertificateDateInvalid = -201;

// The new-window dispositions of QCefView::WindowOpenDisposition.
int dispositionOf(QWebEnginePage::WebWindowType type)
{
    switch (type) {
    case QWebEnginePage::WebBrowserTab:
        return 3;
    case QWebEnginePage::WebBrowserBackgroundTab:
        return 4;
    case QWebEnginePage::WebDialog:
        return 5;
    case QWebEnginePage::WebBrowserWindow:
        return 6;
    }
    // Reached for a value outside the enum; it counts as a foreground tab.
    return 3;
}

// One certificate outside its dates is enough, whether leaf or issuer. The limits themselves still
// count as inside, and an empty chain gives false.
bool outsideDates(const QList<QSslCertificate> &chain)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QSslCertificate &certificate : chain) {
        if (now < certificate.effectiveDate() || now > certificate.expiryDate())
            return true;
    }
    return false;
}

// A hidden page that only learns where a new window would go: it takes the first navigation's
// target, hands it to the hook, refuses it and goes away. No window is ever made.
class NewWindowCatcher : public QWebEnginePage
{
public:
    // Uses the opener's profile and is its child, so it goes with the opener if no navigation ever
    // comes.
    NewWindowCatcher(QCefPage *opener, QCefPage::NewWindowHook hook, int disposition)
        : QWebEnginePage(opener->profile(), opener)
        , m_hook(std::move(hook))
        , m_disposition(disposition)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && m_hook) {
            // The hook is taken out before the call, so a further navigation finds none and the
            // hook runs once. deleteLater() is needed because the engine is still inside this
            // object's method.
            const auto hook = std::exchange(m_hook, nullptr);
            hook(url, m_disposition);
            deleteLater();
        }
        return false;
    }

private:
    QCefPage::NewWindowHook m_hook;
    int m_disposition;
};

} // namespace

QCefPage::QCefPage(NavigationHook navigation, NewWindowHook newWindow, QObject *parent)
    : QWebEnginePage(parent)
    , m_navigation(std::move(navigation))
    , m_newWindow(std::move(newWindow))
{}

int QCefPage::consoleLevel(JavaScriptConsoleMessageLevel level)
{
    switch (level) {
    case InfoMessageLevel:
        return 2;
    case WarningMessageLevel:
        return 3;
    case ErrorMessageLevel:
        return 4;
    }
    return 2;
}

bool QCefPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Called without a test for an empty function, so the constructor must be given a callable
    // navigation hook.
    const bool accepted = m_navigation(url, isMainFrame);
    if (isMainFrame) {
        if (accepted)
            emit mainFrameNavigationAccepted(int(type));
        else
            emit mainFrameNavigationRefused();
    }
    return accepted;
}

bool QCefPage::certificateError(const QWebEngineCertificateError &error)
{
    const QList<QSslCertificate> chain = error.certificateChain();
    const QString host = error.url().host();
    int refused = 0;
    // Dates are checked before the CA: an expired certificate is refused with -201 even if the
    // extra CA signed it, and even if the engine reported another error.
    if (error.error() == QWebEngineCertificateError::CertificateDateInvalid || outsideDates(chain))
        refused = kCertificateDateInvalid;
    else if (!QCefContext::isTrustedByExtraCa(chain, host))
        refused = int(error.error());
    if (refused == 0)
        return true;
    SPDLOG_WARN("[cef] certificate of {} refused ({})", host.toStdString(), refused);
    // Later refusals in the same load do not replace the first number.
    if (m_refusedCertificateError == 0)
        m_refusedCertificateError = refused;
    return false;
}

void QCefPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                        int, const QString &)
{
    emit consoleLine(message, consoleLevel(level));
}

QWebEnginePage *QCefPage::createWindow(WebWindowType type)
{
    // The catcher gets a copy of the hook, so emptying it there leaves this page's hook in place
    // for the next request.
    return new NewWindowCatcher(this, m_newWindow, dispositionOf(type));
}
