// The window that explains the QR-code sign-in with the partner web page, opened from the question
// mark beside the QR-code start. It has no close button: "got-it" hides it, and it stays alive for
// the next time; a page that never loaded with status 200 is loaded again before it shows.
#pragma once

#include "KivDialog.h"

class CefViewWidget;

class KivQrCodeInstructionsWidget : public KivDialog
{
    Q_OBJECT

public:
    explicit KivQrCodeInstructionsWidget(QWidget *parent);
    ~KivQrCodeInstructionsWidget() override;

    // Shows the window again, where it was, reloading a page that has not loaded yet.
    void showWindow();

    CefViewWidget *webView() const { return m_webView; }
    bool needsReload() const { return m_needsReload; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    CefViewWidget *m_webView;
    bool m_needsReload = true;
};
