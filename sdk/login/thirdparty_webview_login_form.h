// ThirdPartyWebLoginForm: the web sign-in with another party's account. It shows the service's
// sign-in page in the helper's pop-up window (720x680), or in its own WebBrowser control when the
// helper is not there, and hands what the page passed over (the JSON text of a sign-in reply, or
// an empty text when the window closed first) to its result callback when it ends.
//
// Only the page of the origin this form opened reaches it, through the helper's bridge or
// window.external: another party's sign-in pages and the pages of any other origin on the way
// cannot hand a user over. The form deletes itself after its final message.
#pragma once

#include "webview_popup_form.h"

#include <functional>
#include <string>

class ThirdPartyWebLoginForm : public WebviewPopupForm
{
public:
    using ResultCallback = std::function<void(const std::string &userText)>;

    explicit ThirdPartyWebLoginForm(std::u16string url);

    // Set before the window is created; an empty callback hands nothing over.
    void SetResultCallback(ResultCallback callback) { m_resultCallback = std::move(callback); }
    void ClearBrowserDataIfWebView();

    // Both keep the text and close the window.
    void OnVerify(std::string user) override;
    void OnUserLogin(std::string user) override;
    void OnFinalMessage(WindowHandle hwnd) override;

    const std::string &GetUserText() const { return m_userText; }

protected:
    // "onUserLogin" and "onVerify" hand the member "user" over as compact JSON text.
    bool OnPageNotification(const std::string &method, const Json::Value &notification) override;

private:
    std::string m_userText;
    ResultCallback m_resultCallback;
};
