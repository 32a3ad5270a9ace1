#include "webview_verify_form.h"

#include "qlog.h"
#include "text_convert.h"
#include "web_verify_handoff.h"
#include "webview_source.h"
#include "webview_support.h"

#include <json/value.h>

namespace {

using webview_log::kVerifyForm;

constexpr int kPopupWidth = 720;
constexpr int kPopupHeight = 610;

} // namespace

WebviewVerifyForm::WebviewVerifyForm(std::u16string url)
    : WebviewForm(std::move(url))
{}

WebviewVerifyForm::~WebviewVerifyForm() = default;

void WebviewVerifyForm::InitWindow()
{
    m_controller = std::make_unique<CWebViewController>();
    if (m_controller->CreateWebView(GetParentHandle(), this))
        return;
    m_controller.reset();
    WebviewForm::InitWindow();
}

void WebviewVerifyForm::ShowForm(bool modeless)
{
    if (m_controller)
        m_controller->OpenUrl(WStringToUtf8(m_url), kPopupWidth, kPopupHeight);
    else
        BaseForm::ShowForm(modeless);
}

void WebviewVerifyForm::ShowVerifyForm(bool keepOwnerEnabled)
{
    if (m_controller)
        m_controller->OpenUrl(WStringToUtf8(m_url), kPopupWidth, kPopupHeight);
    else
        ShowDisablingOwner(keepOwnerEnabled, true);
}

bool WebviewVerifyForm::AcceptsCallsFrom(const QUrl &page) const
{
    return HasOpenedOrigin(page);
}

void WebviewVerifyForm::OnWebviewNotifyNative(const std::string &json)
{
    Json::Value notification;
    if (!ParseJson(json, notification) || !notification.isObject()) {
        qbase::LogPrintHooked(6, kVerifyForm, __LINE__, "OnWebviewNotifyNative invalid json_str=%s",
                              BridgeTextForLog(json).c_str());
        return;
    }
    const Json::Value &id = notification["methodId"];
    const std::string method = id.isString() ? id.asString() : std::string();
    if (method == "onVerify")
        OnVerify(JsonToString(notification["user"]));
    else if (method == "onRealnameVerify")
        OnRealnameVerify(JsonToString(notification["updated"]));
    else
        qbase::LogPrintHooked(6, kVerifyForm, __LINE__, "OnWebviewNotifyNative invalid methodId=%s",
                              method.c_str());
}

void WebviewVerifyForm::OnWebviewClose()
{
    CloseForm(1);
}

void WebviewVerifyForm::OnVerify(std::string user)
{
    Json::Value value;
    if (ParseJson(user, value))
        WebVerifyHandoff::Instance().SetResult(user);
    else
        qbase::LogPrint(6, kVerifyForm, __LINE__, "parse error [%s]",
                        BridgeTextForLog(user).c_str());
    if (m_controller)
        m_controller->CloseWindow();
    else
        CloseForm(0);
}

void WebviewVerifyForm::OnRealnameVerify(std::string updated)
{
    m_resultCode = 1;
    Json::Value value;
    if (!ParseJson(updated, value)) {
        qbase::LogPrint(6, kVerifyForm, __LINE__, "parse error [%s]",
                        BridgeTextForLog(updated).c_str());
        return;
    }
    if (value.isObject() && value["updated"].isBool() && value["updated"].asBool())
        m_resultCode = 3;
}

void WebviewVerifyForm::OnFinalMessage(WindowHandle)
{
    StopNetThreadsOnly();
    WebVerifyHandoff::Instance().Notify();
    if (m_resultCallback)
        m_resultCallback(m_resultCode);
}
