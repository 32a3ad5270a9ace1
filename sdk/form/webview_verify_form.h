// WebviewVerifyForm: the verification page a waiting request asks for (service code 1351) and
// the core's real-name guide page. It prefers the helper's browser, in the controller's pop-up
// window, and falls back to its own WebBrowser control. The page's result (only from the
// verification address's origin) is handed to the waiting request when the window goes.
#pragma once

#include "webview_controller.h"
#include "webview_form.h"

#include <functional>
#include <memory>

class WebviewVerifyForm : public WebviewForm, public CWebViewController::Delegate
{
public:
    // Result codes: 0 no real-name notification, 1 verified without update, 3 data updated.
    using ResultCallback = std::function<void(int code)>;

    explicit WebviewVerifyForm(std::u16string url);
    ~WebviewVerifyForm() override;

    void SetResultCallback(ResultCallback callback) { m_resultCallback = std::move(callback); }
    void InitWindow() override;
    void ShowForm(bool modeless) override;
    void ShowVerifyForm(bool keepOwnerEnabled);
    void OnVerify(std::string user) override;
    void OnRealnameVerify(std::string updated) override;
    void OnFinalMessage(WindowHandle hwnd) override;

    // CWebViewController::Delegate.
    void OnWebviewNotifyNative(const std::string &json) override;
    void OnWebviewClose() override;

    CWebViewController *GetController() const { return m_controller.get(); }
    int GetResultCode() const { return m_resultCode; }

protected:
    bool AcceptsCallsFrom(const QUrl &page) const override;

private:
    std::unique_ptr<CWebViewController> m_controller;
    int m_resultCode = 0;
    ResultCallback m_resultCallback;
};
