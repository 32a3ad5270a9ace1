// The payment dialog: a dimmed float over the main window showing the payment page of one
// order, asked for by a web page. The page is requested again every 50 ms until its load has
// started; from then on the view model polls the order. Rejecting it (close button, the page's
// return to the game, a passive logout) opens the game's page when the order was paid.
#pragma once

#include "CefViewWidget.h"
#include "KivFloatWidget.h"
#include "KivPayDialogViewModel.h"

#include <QPointer>
#include <QString>

#include <memory>

class QTimer;
class QVBoxLayout;

class KivPayDialog : public KivFloatWidget, public KivPayDialogViewModel::Delegate
{
    Q_OBJECT

public:
    static constexpr int kReloadIntervalMs = 50;

    // `parent` is the main window.
    KivPayDialog(int gameId, int goodsId, int orderId, QWidget *parent);
    ~KivPayDialog() override;

    // Shows the dialog on `url`; a visible dialog ignores the call.
    void openPayPage(const QString &url);

    CefViewWidget *webView() const { return m_webView; }
    const std::shared_ptr<KivPayDialogViewModel> &viewModel() const { return m_viewModel; }
    QTimer *reloadTimer() const { return m_reloadTimer; }

private slots:
    void onLoaded();
    void onTimeout();

private:
    std::shared_ptr<KivPayDialogViewModel> m_viewModel;
    // Goes with the web context (the engine's profile), which may end before the dialog.
    QPointer<CefViewWidget> m_webView;
    QVBoxLayout *m_containerLayout = nullptr;
    QString m_url;
    QTimer *m_reloadTimer = nullptr;
    int m_gameId;
    int m_goodsId;
    int m_orderId;
};
