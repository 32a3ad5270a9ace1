#include "thirdparty_webview_login_form.h"

#include "login_source.h"
#include "text_convert.h"

#include <json/value.h>

ThirdPartyWebLoginForm::ThirdPartyWebLoginForm(std::u16string url)
    : WebviewPopupForm(std::move(url), QSize(720, 680), login_log::kThirdPartyWebLoginForm)
{}

void ThirdPartyWebLoginForm::ClearBrowserDataIfWebView()
{
    if (GetController())
        CWebViewController::ClearBrowserData();
}

bool ThirdPartyWebLoginForm::OnPageNotification(const std::string &method,
                                                const Json::Value &notification)
{
    if (method == "onVerify")
        OnVerify(JsonToString(notification["user"]));
    else if (method == "onUserLogin")
        OnUserLogin(JsonToString(notification["user"]));
    else
        return false;
    return true;
}

void ThirdPartyWebLoginForm::OnVerify(std::string user)
{
    m_userText = std::move(user);
    ClosePage();
}

void ThirdPartyWebLoginForm::OnUserLogin(std::string user)
{
    m_userText = std::move(user);
    ClosePage();
}

void ThirdPartyWebLoginForm::OnFinalMessage(WindowHandle hwnd)
{
    WebviewForm::OnFinalMessage(hwnd);
    if (m_resultCallback)
        m_resultCallback(m_userText);
    delete this;
}
