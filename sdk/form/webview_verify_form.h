// WebviewVerifyForm: the verification page a waiting request asks for (service code 1351) and
// the core's real-name guide page. It prefers the helper's browser, in the controller's pop-up
// window, and falls back to its own WebBrowser control. The page's result (only from the
// verification address's origin) is handed to the waiting request when the window goes.
#pragma once

#include "webview_popup_form.h"

#include <functional>

class WebviewVerifyForm : public WebviewPopupForm
{
public:
    // Result codes: 0 no real-name notification, 1 verified without update, 3 data updated.
    using ResultCallback = std::function<void(int code)>;

    explicit WebviewVerifyForm(std::u16string url);

    void SetResultCallback(ResultCallback callback) { m_resultCallback = std::move(callback); }
    void ShowVerifyForm(bool keepOwnerEnabled);
    void OnVerify(std::string user) override;
    void OnRealnameVerify(std::string updated) override;
    void OnFinalMessage(WindowHandle hwnd) override;

    int GetResultCode() const { return m_resultCode; }

protected:
    bool OnPageNotification(const std::string &method, const Json::Value &notification) override;

private:
    int m_resultCode = 0;
    ResultCallback m_resultCallback;
};
