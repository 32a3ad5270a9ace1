#include "thirdparty_webview_login_form.h"

#include "login_source.h"
#include "qlog.h"
#include "text_convert.h"
#include "webview_support.h"

#include <json/value.h>

namespace {

using login_log::kThirdPartyWebLoginForm;

constexpr int kPopupWidth = 720;
constexpr int kPopupHeight = 680;

} // namespace

ThirdPartyWebLoginForm::ThirdPartyWebLoginForm(std::u16string url)
    : WebviewForm(std::move(url))
{}

ThirdPartyWebLoginForm::~ThirdPartyWebLoginForm() = default;

void ThirdPartyWebLoginForm::ClearBrowserDataIfWebView()
{
    if (m_controller)
        CWebViewController::ClearBrowserData();
}

void ThirdPartyWebLoginForm::InitWindow()
{
    m_controller = std::make_unique<CWebViewController>();
    if (m_controller->CreateWebView(GetParentHandle(), this))
        return;
    m_controller.reset();
    WebviewForm::InitWindow();
}

void ThirdPartyWebLoginForm::ShowForm(bool modeless)
{
    if (m_controller)
        m_controller->OpenUrl(WStringToUtf8(m_url), kPopupWidth, kPopupHeight);
    else
        BaseForm::ShowForm(modeless);
}

bool ThirdPartyWebLoginForm::AcceptsCallsFrom(const QUrl &page) const
{
    return HasOpenedOrigin(page);
}

void ThirdPartyWebLoginForm::OnWebviewNotifyNative(const std::string &json)
{
    Json::Value notification;
    if (!ParseJson(json, notification) || !notification.isObject()) {
        qbase::LogPrintHooked(6, kThirdPartyWebLoginForm, __LINE__,
                              "OnWebviewNotifyNative invalid json_str=%s",
                              BridgeTextForLog(json).c_str());
        return;
    }
    const Json::Value &id = notification["methodId"];
    const std::string method = id.isString() ? id.asString() : std::string();
    if (method == "onVerify")
        OnVerify(JsonToString(notification["user"]));
    else if (method == "onUserLogin")
        OnUserLogin(JsonToString(notification["user"]));
    else
        qbase::LogPrintHooked(6, kThirdPartyWebLoginForm, __LINE__,
                              "OnWebviewNotifyNative invalid methodId=%s", method.c_str());
}

void ThirdPartyWebLoginForm::OnWebviewClose()
{
    CloseForm(1);
}

void ThirdPartyWebLoginForm::OnVerify(std::string user)
{
    TakeUser(std::move(user));
}

void ThirdPartyWebLoginForm::OnUserLogin(std::string user)
{
    TakeUser(std::move(user));
}

void ThirdPartyWebLoginForm::TakeUser(std::string user)
{
    m_userText = std::move(user);
    if (m_controller)
        m_controller->CloseWindow();
    else
        CloseForm(0);
}

void ThirdPartyWebLoginForm::OnFinalMessage(WindowHandle hwnd)
{
    WebviewForm::OnFinalMessage(hwnd);
    if (m_resultCallback)
        m_resultCallback(m_userText);
    delete this;
}
