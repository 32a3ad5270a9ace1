/*
 * Shows one address in the layout's browser control and turns the page's native calls into virtual
 * handlers. A call's name becomes an identifier in GetIDsOfNames, and Invoke checks the calling
 * page before it acts on that identifier.
 */
#include "webview_form.h"

#include "library_constants.h"
#include "qlog.h"
#include "system_util.h"
#include "text_convert.h"
#include "trusted_pages.h"
#include "webview_source.h"

namespace {

using webview_log::kWebviewForm;

struct ExternalName
{
    const char *name;
    int id;
};

// Serves both the name lookup and ExternalNames. A new call needs an entry here, an identifier in
// the header and a case in Invoke.
constexpr ExternalName kExternalNames[] = {
    {"CommonOnVerify", WebviewForm::kCommonOnVerify},
    {"CommonOnRealnameVerify", WebviewForm::kCommonOnRealnameVerify},
    {"CommonCloseWindow", WebviewForm::kCommonCloseWindow},
    {"CommonOnUserLogin", WebviewForm::kCommonOnUserLogin},
};

} // namespace

WebviewForm::WebviewForm(std::u16string url)
    : m_url(std::move(url))
{}

void WebviewForm::InitWindow()
{
    m_browser = dynamic_cast<CWebBrowserUI *>(m_pm.FindControl(QStringLiteral("webview")));
    // Without the control the form opens with no page, and m_browser stays null for later users to
    // test.
    if (!m_browser)
        return;
    // Set before navigating, so the first page's completion already reaches NavigateComplete2 and
    // can bring it the bridge script.
    m_browser->SetWebBrowserEventHandler(this);
    m_browser->Navigate2(QString::fromStdU16String(m_url));
}

void WebviewForm::Notify(Tolv_DuiLib::TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("closebtn"))
        CloseForm(0);
}

void WebviewForm::OnFinalMessage(WindowHandle)
{
    StopNetThreadsOnly();
}

void WebviewForm::NavigateComplete2(const QString &url)
{
    qbase::LogPrint(15, kWebviewForm, __LINE__, "[%s]%s", "WebviewForm::NavigateComplete2",
                    AddressForLog(url.toStdString()).c_str());
    // Only the service's own pages get the bridge.
    if (m_browser && TrustedPages::IsTrusted(QUrl(url)))
        m_browser->RunScript(QString::fromStdU16String(TolvConstants::BrowserBridgeScript()));
}

int WebviewForm::GetIDsOfNames(const QString &name)
{
    for (const ExternalName &entry : kExternalNames) {
        // Case is ignored, so "commononverify" also gives 1001. An unknown name gives 0, which
        // Invoke answers with false.
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.id;
    }
    return 0;
}

QStringList WebviewForm::ExternalNames() const
{
    QStringList names;
    for (const ExternalName &entry : kExternalNames)
        names << QLatin1String(entry.name);
    return names;
}

bool WebviewForm::Invoke(int id, const QString &argument, const QUrl &page)
{
    // Comes before the dispatch so that it covers every identifier, closing included; derived
    // forms narrow it by overriding AcceptsCallsFrom.
    if (!AcceptsCallsFrom(page)) {
        qbase::LogPrintHooked(8, kWebviewForm, __LINE__, "invoke refused from %s",
                              TrustedPages::OriginOf(page).toUtf8().constData());
        return false;
    }
    const std::string text = argument.toStdString();
    switch (id) {
    case kCommonOnVerify:
        qbase::LogPrint(14, kWebviewForm, __LINE__, "invoke");
        OnVerify(text);
        return true;
    case kCommonOnRealnameVerify:
        qbase::LogPrint(14, kWebviewForm, __LINE__, "invoke");
        OnRealnameVerify(text);
        return true;
    case kCommonOnUserLogin:
        qbase::LogPrint(14, kWebviewForm, __LINE__, "invoke");
        OnUserLogin(text);
        return true;
    case kCommonCloseWindow:
        qbase::LogPrint(14, kWebviewForm, __LINE__, "invoke");
        CloseForm(0);
        return true;
    default:
        return false;
    }
}
