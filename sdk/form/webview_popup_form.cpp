/*
 * Shows the page through the helper when it can and through the inherited browser control
 * otherwise. InitWindow makes the choice, and a non-null m_controller records it for ShowForm and
 * ClosePage.
 */
#include "webview_popup_form.h"

#include "qlog.h"
#include "text_convert.h"
#include "trusted_pages.h"
#include "webview_support.h"

#include <json/value.h>

WebviewPopupForm::WebviewPopupForm(std::u16string url, QSize popupSize, const char *source)
    : WebviewForm(std::move(url))
    , m_source(source)
    , m_popupSize(popupSize)
{}

WebviewPopupForm::~WebviewPopupForm() = default;

void WebviewPopupForm::InitWindow()
{
    m_controller = std::make_unique<CWebViewController>();
    if (m_controller->CreateWebView(GetParentHandle(), this))
        return;
    // The controller must be dropped here, because the other methods take its presence to mean
    // that the helper is in use.
    m_controller.reset();
    WebviewForm::InitWindow();
}

void WebviewPopupForm::ShowForm(bool modeless)
{
    // On the helper path the address is opened here and not in InitWindow.
    if (m_controller)
        m_controller->OpenUrl(WStringToUtf8(m_url), m_popupSize.width(), m_popupSize.height());
    else
        BaseForm::ShowForm(modeless);
}

bool WebviewPopupForm::AcceptsCallsFrom(const QUrl &page) const
{
    // Compares with the address the form was opened on, so a page of another origin reached by
    // navigation cannot make native calls.
    return TrustedPages::OriginOf(page)
           == TrustedPages::OriginOf(QUrl(QString::fromStdU16String(m_url)));
}

void WebviewPopupForm::OnWebviewNotifyNative(const std::string &json, const std::string &)
{
    Json::Value notification;
    if (!ParseJson(json, notification) || !notification.isObject()) {
        qbase::LogPrintHooked(6, m_source, __LINE__, "OnWebviewNotifyNative invalid json_str=%s",
                              BridgeTextForLog(json).c_str());
        return;
    }
    const Json::Value &id = notification["methodId"];
    // A missing or non-string id is still offered to the derived form, as an empty string.
    const std::string method = id.isString() ? id.asString() : std::string();
    if (!OnPageNotification(method, notification))
        qbase::LogPrintHooked(6, m_source, __LINE__, "OnWebviewNotifyNative invalid methodId=%s",
                              method.c_str());
}

void WebviewPopupForm::OnWebviewClose()
{
    CloseForm(1);
}

void WebviewPopupForm::ClosePage()
{
    if (m_controller)
        m_controller->CloseWindow();
    else
        CloseForm(0);
}
