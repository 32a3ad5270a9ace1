// ThirdPartyWebLoginForm: the web sign-in with another party's account. It shows the service's
// sign-in page in the helper's pop-up window, or in its own WebBrowser control when the helper
// is not there, and hands what the page passed over (the JSON text of a sign-in reply, or an
// empty text when the player closed the window first) to its result callback when it ends.
//
// Only the page of the origin this form opened reaches it: in the helper's window through the
// helper's bridge, in the fallback control through window.external. Another party's sign-in
// pages and the pages of any other origin on the way cannot hand a user over. The form deletes
// itself after its final message.
#pragma once

#include "webview_controller.h"
#include "webview_form.h"

#include <functional>
#include <memory>
#include <string>

class ThirdPartyWebLoginForm : public WebviewForm, public CWebViewController::Delegate
{
public:
    using ResultCallback = std::function<void(const std::string &userText)>;

    explicit ThirdPartyWebLoginForm(std::u16string url);
    ~ThirdPartyWebLoginForm() override;

    // Set before the window is created; an empty callback hands nothing over.
    void SetResultCallback(ResultCallback callback) { m_resultCallback = std::move(callback); }
    void ClearBrowserDataIfWebView();

    void InitWindow() override;
    // With the helper its pop-up window opens at 720x680 and this window stays hidden.
    void ShowForm(bool modeless) override;
    void OnVerify(std::string user) override;
    void OnUserLogin(std::string user) override;
    void OnFinalMessage(WindowHandle hwnd) override;

    // CWebViewController::Delegate: {"methodId":"onUserLogin" or "onVerify","user":...} hands
    // the member "user" over as compact JSON text; anything else is logged and ignored.
    void OnWebviewNotifyNative(const std::string &json) override;
    void OnWebviewClose() override;

    CWebViewController *GetController() const { return m_controller.get(); }
    const std::string &GetUserText() const { return m_userText; }

protected:
    bool AcceptsCallsFrom(const QUrl &page) const override;

private:
    void TakeUser(std::string user);

    std::string m_userText;
    ResultCallback m_resultCallback;
    std::unique_ptr<CWebViewController> m_controller;
};
