#include "webview_verify_form.h"

#include "qlog.h"
#include "text_convert.h"
#include "web_verify_handoff.h"
#include "webview_source.h"
#include "webview_support.h"

#include <json/value.h>

namespace {

using webview_log::kVerifyForm;

constexpr QSize kPopupSize(720, 610);

} // namespace

WebviewVerifyForm::WebviewVerifyForm(std::u16string url)
    : WebviewPopupForm(std::move(url), kPopupSize, kVerifyForm)
{}

void WebviewVerifyForm::ShowVerifyForm(bool keepOwnerEnabled)
{
    if (GetController())
        ShowForm(false);
    else
        ShowDisablingOwner(keepOwnerEnabled, true);
}

bool WebviewVerifyForm::OnPageNotification(const std::string &method,
                                           const Json::Value &notification)
{
    if (method == "onVerify")
        OnVerify(JsonToString(notification["user"]));
    else if (method == "onRealnameVerify")
        OnRealnameVerify(JsonToString(notification["updated"]));
    else
        return false;
    return true;
}

void WebviewVerifyForm::OnVerify(std::string user)
{
    Json::Value value;
    if (ParseJson(user, value))
        WebVerifyHandoff::Instance().SetResult(user);
    else
        qbase::LogPrint(6, kVerifyForm, __LINE__, "parse error [%s]",
                        BridgeTextForLog(user).c_str());
    ClosePage();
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
