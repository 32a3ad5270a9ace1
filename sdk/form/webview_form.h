// WebviewForm: a form whose layout ("layout/webview.xml") holds the kit's WebBrowser control; it
// opens one address and answers the page's four native calls through window.external. The
// verification form and the web sign-in derive from it and use it as their fallback.
#pragma once

#include "base_form.h"
#include "web_browser_ui.h"

#include <string>

class WebviewForm : public BaseForm, public CWebBrowserEventHandler
{
public:
    // Dispatch identifiers of the page's native calls.
    enum : int {
        kCommonOnVerify = 1001,
        kCommonOnRealnameVerify = 1002,
        kCommonCloseWindow = 1003,
        kCommonOnUserLogin = 1004,
    };

    explicit WebviewForm(std::u16string url);

    QString GetWindowClassName() const override { return QStringLiteral("TOLV_WEBVIEW"); }
    QString GetLayoutFile() const override { return QStringLiteral("layout/webview.xml"); }
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    // Stops the threads; the object is deleted by its owner.
    void OnFinalMessage(WindowHandle hwnd) override;

    // The page's calls, each with its first argument as UTF-8.
    virtual void OnVerify(std::string user) { (void)user; }
    virtual void OnRealnameVerify(std::string updated) { (void)updated; }
    virtual void OnUserLogin(std::string user) { (void)user; }

    // CWebBrowserEventHandler.
    void NavigateComplete2(const QString &url) override;
    int GetIDsOfNames(const QString &name) override;
    bool Invoke(int id, const QString &argument, const QUrl &page) override;
    QStringList ExternalNames() const override;

    CWebBrowserUI *GetBrowser() const { return m_browser; }
    const std::u16string &GetUrl() const { return m_url; }

protected:
    // Whether the page may make native calls; every trusted page by default.
    virtual bool AcceptsCallsFrom(const QUrl &) const { return true; }

    std::u16string m_url;
    CWebBrowserUI *m_browser = nullptr;
};
