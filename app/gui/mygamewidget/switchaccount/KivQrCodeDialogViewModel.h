// The flow of one game's QR-code sign-in: it asks the library for a QR-code login and for the
// account remembered from an earlier scan, hands the login to its delegate (the dialog), polls the
// login's state at the account service, and hands logins to the account bridge. It never touches
// widgets.
#pragma once

#include <QObject>

#include <map>
#include <memory>
#include <string>

class QTimer;

class KivQrCodeDialogViewModel : public QObject,
                                 public std::enable_shared_from_this<KivQrCodeDialogViewModel>
{
    Q_OBJECT

public:
    // The poll's answers that end a code: the service's code of an expired code, and the status
    // of a code confirmed on the phone.
    static constexpr int kQrCodeExpired = 1345;
    static constexpr int kQrCodeConfirmed = 2;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void showQrCode(std::string appId, std::string uuid) = 0;
        virtual void acceptDialog() = 0;
        virtual void showAuthorizationSuccess() = 0;
        virtual void showLoginFailed() = 0;
        virtual void showRememberedAccount(std::string accountName, std::string iconUrl) = 0;
        virtual void showLoginExpired() = 0;
    };

    explicit KivQrCodeDialogViewModel(Delegate *delegate);
    ~KivQrCodeDialogViewModel() override;

    // Starts the flow (again) for the game of params["gameId"]: the remembered account and a new
    // QR-code login.
    void onAttached(const std::map<std::string, std::string> &params);
    // The dialog was rejected: polling stops, nothing goes to the service.
    void closeDialog();
    void stopPolling();
    // The QR image is on screen: the next query follows the first login's interval.
    void startPolling();
    void loginByLastRemeberAccount();
    void loginByPlatformAccount();
    void deleteSavedAccount();
    // The close button was released: the game gets the ticket saved for it, if any.
    void finishWithSavedTicket();

public slots:
    void onQrCodeUuid(std::string appId, std::string uuid, int queryInterval);
    void onQrCodeQuery(int resCode, std::string appId, std::string uuid, int status,
                       std::string loginCode, int gameId);
    void onTimeout();
    void onHasRemeberAccount(std::string accountId, std::string accountName, std::string iconUrl);

private:
    void requestQrCodeUuid(int gameId);
    // Only the ticket requests of this dialog's game end its flow.
    void onGetTickFinish(bool success, int gameId);
    QTimer *pollTimer();

    Delegate *m_delegate;
    int m_gameId = 0;
    int m_queryInterval = 1;
    QTimer *m_pollTimer = nullptr;
    std::string m_uuid;
    std::string m_lastStatus;
    std::string m_rememberedAccountId;
};
