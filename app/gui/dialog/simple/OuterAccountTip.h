// The in-window panel shown while the player signs in with an outer account in the system's
// browser: a prompt page, then, once the browser's answer is back through the platform's URL
// scheme, a waiting page while the returned code becomes a platform sign-in. Only an answer
// carrying the state of the session's last log-in state request is acted on: any page could
// open a scheme link with a code of its own.
#pragma once

#include "KivFloatWidget.h"

#include <QObject>
#include <QString>

#include <memory>

class KivLottieLabel;
class QStackedLayout;
class QVBoxLayout;

class OuterAccountTipViewModel : public QObject,
                                 public std::enable_shared_from_this<OuterAccountTipViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual bool isTipHidden() = 0;
        // Stops the waiting animation, shows the prompt page and rejects the tip.
        virtual void finish() = 0;
        virtual void showWaiting() = 0;
    };

    explicit OuterAccountTipViewModel(Delegate *delegate);
    ~OuterAccountTipViewModel() override;

    // Connects the session's outer sign-in answer.
    void setup();

private slots:
    void onOuterLoginAck(QString state, QString code);

private:
    Delegate *m_delegate;
};

class OuterAccountTip : public KivFloatWidget, public OuterAccountTipViewModel::Delegate
{
    Q_OBJECT

public:
    explicit OuterAccountTip(QWidget *parent);
    ~OuterAccountTip() override;

    QStackedLayout *pageStack() const { return m_pages; }
    KivLottieLabel *waitingAnimation() const { return m_waiting; }

    // OuterAccountTipViewModel::Delegate
    bool isTipHidden() override;
    void finish() override;
    void showWaiting() override;

private:
    void addCloseRow(QVBoxLayout *page, QWidget *parent);

    QVBoxLayout *m_promptLayout = nullptr;
    QVBoxLayout *m_waitingLayout = nullptr;
    QStackedLayout *m_pages = nullptr;
    std::shared_ptr<OuterAccountTipViewModel> m_viewModel;
    KivLottieLabel *m_waiting = nullptr;
};
