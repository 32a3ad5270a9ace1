// WebviewPopupForm: a web-view form that shows its page in the helper's browser, in the
// controller's pop-up window of a given size, and falls back to its own WebBrowser control when
// the helper is not there. It reads the page's helper notifications and hands each, by its
// "methodId", to the derived form. In the fallback control only the page of the origin the form
// opened may make native calls, as the helper lets only that origin reach its bridge.
#pragma once

#include "webview_controller.h"
#include "webview_form.h"

#include <QSize>

#include <memory>
#include <string>

namespace Json {
class Value;
}

class WebviewPopupForm : public WebviewForm, public CWebViewController::Delegate
{
public:
    ~WebviewPopupForm() override;

    void InitWindow() override;
    // With the helper its pop-up window opens and this window stays hidden.
    void ShowForm(bool modeless) override;

    // CWebViewController::Delegate. A text that is not a JSON object, and a notification the
    // derived form does not take, are logged and change nothing.
    // The helper passes on only the calls of the page it was asked to show, so `origin` is not
    // looked at again here.
    void OnWebviewNotifyNative(const std::string &json, const std::string &origin) override;
    // The pop-up window closed: the form closes with code 1.
    void OnWebviewClose() override;

    CWebViewController *GetController() const { return m_controller.get(); }

protected:
    // `source`: the log source name of the derived form's file.
    WebviewPopupForm(std::u16string url, QSize popupSize, const char *source);

    // A notification of the page by its "methodId"; false when the form does not take it.
    virtual bool OnPageNotification(const std::string &method, const Json::Value &notification) = 0;
    // Closes the pop-up window, which then closes the form, or the form without one (code 0).
    void ClosePage();
    bool AcceptsCallsFrom(const QUrl &page) const override;

    const char *const m_source;

private:
    const QSize m_popupSize;
    std::unique_ptr<CWebViewController> m_controller;
};
