// The logic of the T8 page: turns the edition's pipeline events into what the page shows (the
// progress strip, the switch-to-new-version button, failure dialogs with their fixed texts, the
// repair confirmation) and runs the ownership check after sign-in. Owned by its page; dialog
// answers and web replies hold it weakly. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class PurchaseDialog;
class T8DownloadTipsDialog;

class T8GameWidgetViewModel : public QObject,
                              public std::enable_shared_from_this<T8GameWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void rolling(bool isUp) = 0;
        virtual void showProgressBar(bool show) = 0;
        virtual void resetProgressInfo() = 0;
        virtual void hideTipsAndSwitchButton() = 0;
        virtual void showSwitchToNewButton(bool show) = 0;
    };

    explicit T8GameWidgetViewModel(Delegate *delegate);
    ~T8GameWidgetViewModel() override;

    // Stores the edition and its game, creates the edition's manager and connects the models.
    void init(int edition, int gameId);

    int edition() const { return m_edition; }
    int gameId() const { return m_gameId; }
    PurchaseDialog *purchaseDialog() const;

    void onSwitchToNewButtonClicked();

public slots:
    void onUserLogin(bool isAuto);
    void onRolling(bool isUp);
    void onUninstalled(int gameId, int gameContentId);
    void onFailCode(int code);
    void onGameUpdate();
    void onFailMsg(int code, const QString &content);
    void onStartRepair();
    void onRepairResult(int code, const QString &content);
    void onPatchComplete();
    void onExtendDownloadComplete();
    void onCancel();
    void onGameStatus(int status);
    void onUserLogout();
    void onConfirmRepair();
    void onConfirmRepairAck(int result);

private:
    void setupConnections();
    void checkOwnership();
    // The free goods (`trial` false) or the free trial of the goods.
    void claimGoods(int goodsId, bool trial);
    void releaseChannelIfNeeded();
    void reportFailure(int code, const std::string &reason);
    // A failure dialog of `code` unless one is open: shown, or opened window-modal.
    void raiseFailure(int code, const QString &title, const QString &content, const QString &cancel,
                      const QString &confirm, bool windowModal);
    // The main edition's install is ready and lacks the new version's file system.
    static bool offersNewVersion();

    Delegate *const m_delegate;
    int m_gameId = 28;
    QPointer<PurchaseDialog> m_purchase;
    int m_edition = 0;
    QPointer<T8DownloadTipsDialog> m_downloadTips;
};
