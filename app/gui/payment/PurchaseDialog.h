// The purchase page for a player who has just signed in and does not own the game yet: a
// dimmed float over the main window. It is accepted when the library releases the build's
// channel (a bind reported by a page, a paid order).
#pragma once

#include "KivFloatWidget.h"

class CefViewWidget;
class QHBoxLayout;
class QVBoxLayout;

class PurchaseDialog : public KivFloatWidget
{
    Q_OBJECT

public:
    // `parent` is the main window; `loggedIn` chooses the title ("Logged In" or "BUY GAME").
    PurchaseDialog(QWidget *parent, int loggedIn);
    ~PurchaseDialog() override;

    void showIfHidden();

    CefViewWidget *webView() const { return m_webView; }

private:
    int m_loggedIn;
    CefViewWidget *m_webView = nullptr;
    QHBoxLayout *m_headerLayout = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
};
