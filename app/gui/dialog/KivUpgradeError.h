// The page shown at start-up when the platform did not answer in time: no connection, a retry that
// tests whether the platform's web host resolves (then a ten-second countdown after a failure), a
// link to the local FAQ page beside the program and a feedback button. A retry that finds the host
// hides the page and emits sigCloseUpgradeDialog; the close button only hides it.
#pragma once

#include "DialogBase.h"
#include "OnlineState.h"

#include <QHostInfo>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class KivBasePushButton;

class KivUpgradeErrorViewModel : public QObject
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivUpgradeErrorViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {
    }

private:
    Delegate *m_delegate;
};

class KivUpgradeError : public DialogBase, public KivUpgradeErrorViewModel::Delegate
{
    Q_OBJECT

public:
    static constexpr int kCountdownSeconds = 10;
    static constexpr const char *kFaqLink = "local://faq";

    // What the page needs from outside the dialog library. The application installs the web
    // runtime's set-up and the FAQ window; tests replace the look-up and the program's folder.
    struct Environment
    {
        // Resolves `host` and calls `done` on the GUI thread (default: QHostInfo::lookupHost).
        std::function<void(const QString &host, std::function<void(const QHostInfo &)> done)>
            lookupHost;
        // Sets the web runtime up when it is not yet (the page is shown before the client does).
        std::function<void()> setUpWebRuntime;
        // A new top-level window showing `url`, deleting itself when closed; null: no FAQ window.
        std::function<QWidget *(const QString &url, QWidget *parent)> createFaqWindow;
        // The program's folder, where "faq/index.html" lies (default: applicationDirPath).
        std::function<QString()> applicationDir;
    };
    static Environment &environment();

    explicit KivUpgradeError(QWidget *parent = nullptr, OnlineSource onlineSource = &OnlineState::system);
    ~KivUpgradeError() override;

    // The local FAQ page's file address, or empty (logged) when the file is missing.
    QString getFaqIndexUrl() const;

    QStackedWidget *buttonArea() const { return m_stack; }
    QLabel *countdownLabel() const { return m_countdownLabel; }
    KivBasePushButton *retryButton() const { return m_retryButton; }
    KivBasePushButton *feedbackButton() const { return m_feedbackButton; }
    QLabel *tipsLabel() const { return m_tipsLabel; }
    const QTimer &countdownTimer() const { return m_timer; }
    int countdown() const { return m_count; }
    QWidget *faqWindow() const { return m_faqWindow; }

signals:
    void sigCloseUpgradeDialog();

public slots:
    void onRetryAction();
    void onFeedbackAction();
    void onFaqLinkClicked(const QString &link);
    void onTimout();
    void onOnlineStatus(bool online);
    void onLookupHost(const QHostInfo &info);

private:
    static QString countdownText(int seconds);

    std::shared_ptr<KivUpgradeErrorViewModel> m_viewModel;
    QVBoxLayout *m_layout;
    QLabel *m_tipsLabel;
    QStackedWidget *m_stack;
    KivBasePushButton *m_retryButton;
    QLabel *m_countdownLabel;
    KivBasePushButton *m_feedbackButton;
    QTimer m_timer;
    int m_count = 0;
    std::unique_ptr<OnlineState> m_onlineState;
    bool m_online = false;
    QPointer<QWidget> m_faqWindow;
};
