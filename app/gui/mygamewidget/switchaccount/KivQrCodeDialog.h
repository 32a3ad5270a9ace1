// The window of one game's QR-code sign-in, with six pages: the QR code (0), success (1),
// failure (2), the platform account (3), the remembered account (4) and expiry (5). It is the
// delegate of its view model and of its owner, which shows it modally once its first QR code was
// handled (initFinish) and deletes it when finished.
#pragma once

#include "KivQrCodeBaseDialog.h"
#include "KivQrCodeDialogViewModel.h"

#include <memory>
#include <string>

class KivChannelLoginButton;
class QLabel;
class QPushButton;
class QStackedLayout;

class KivQrCodeDialog : public KivQrCodeBaseDialog, public KivQrCodeDialogViewModel::Delegate
{
    Q_OBJECT

public:
    enum Page { QrCodePage, SuccessPage, FailurePage, PlatformPage, RememberedPage, ExpiryPage };

    KivQrCodeDialog(int gameId, const QString &mobileGameName, const QString &platformAccountText,
                    int channelIndex, QWidget *parent);
    ~KivQrCodeDialog() override;

    // The view model's delegate, also called by the owner.
    void showQrCode(std::string appId, std::string uuid) override;
    void acceptDialog() override;
    void showAuthorizationSuccess() override;
    void showLoginFailed() override;
    void showRememberedAccount(std::string accountName, std::string iconUrl) override;
    void showLoginExpired() override;

    int gameId() const { return m_gameId; }
    int currentPage() const;
    QLabel *qrLabel() const { return m_qrLabel; }
    QPushButton *backToRememberButton() const { return m_backButton; }
    QPushButton *topCloseButton() const { return m_topCloseButton; }
    KivChannelLoginButton *rememberedButton() const { return m_rememberedButton; }
    KivQrCodeDialogViewModel &viewModel() const { return *m_viewModel; }

    // The image address of a QR-code login at the account service.
    static QString qrImageUrl(const std::string &appId, const std::string &uuid);

signals:
    // A QR code was put on screen.
    void onReAttached();
    // The set-up of a QR code ended, whether its image could be shown or not.
    void initFinish();

public slots:
    void onIconDownloaded(bool success, std::string url, std::string data);
    void onCloseDlg();
    void onCloseDlgInLoginSuccess();
    void onLastRemeberButtonClicked();
    void onDeleteAccountButtonClicked();

private:
    void buildTopBar();
    QWidget *qrCodePage(const QString &mobileGameName);
    QWidget *resultPage(int topSpace, const QString &icon, const char *title, const char *hint,
                        const char *button, int buttonWidth);
    QWidget *platformPage();
    QWidget *rememberedPage();
    void showPage(int index);
    void restart();
    void recordLastQrLogin();

    std::shared_ptr<KivQrCodeDialogViewModel> m_viewModel;
    QStackedLayout *m_pages = nullptr;
    QLabel *m_qrLabel = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_topCloseButton = nullptr;
    const int m_gameId;
    std::string m_uuid;
    const QString m_platformAccountText;
    const int m_channelIndex;
    bool m_hasRememberedAccount = false;
    KivChannelLoginButton *m_rememberedButton = nullptr;
    bool m_successShown = false;
};
