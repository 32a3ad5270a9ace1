// One of the account service's child-control pages (the parent's PIN, the parent's verification
// of the child's account) in a light web view inside the main window, with a loading animation
// until the page starts loading and an error page whose retry loads the page again. The page's
// "closeWebView" rejects the dialog; a confirmed PIN reaches the library model through the view.
#pragma once

#include "KivFloatWidget.h"

#include <QString>

class CefViewLighter;
class KivLottieLabel;
class QStackedLayout;

class ChildControlDialog : public KivFloatWidget
{
    Q_OBJECT

public:
    ChildControlDialog(const QString &url, QWidget *parent);
    ~ChildControlDialog() override;

    // A dynamic property of the web view, which the page's PIN confirmation carries on.
    void setPageProperty(const QString &name, const QString &value);

    CefViewLighter *webView() const { return m_webView; }
    KivLottieLabel *loadingAnimation() const { return m_loading; }
    QStackedLayout *pageStack() const { return m_pages; }

private slots:
    void onLoadStart();
    void onRetry();
    void onWebAction(int action);

private:
    void onLoadError();

    CefViewLighter *m_webView = nullptr;
    KivLottieLabel *m_loading = nullptr;
    QStackedLayout *m_pages = nullptr;
    QString m_url;
};
