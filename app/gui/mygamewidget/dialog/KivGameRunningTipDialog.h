// Games are still running: a sign-out or account switch must quit them first. "Force Quit" ends
// in sigGamesKilledFinished, which the opener answers by quitting every game; "Cancel", the close
// button and a passive logout only close the panel.
#pragma once

#include "FloatMessageBases.h"

#include <QObject>

#include <memory>

class KivGameRunningTipDialogViewModel : public QObject
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void onGamesKilledFinished() = 0;
    };

    explicit KivGameRunningTipDialogViewModel(Delegate *delegate);

    // Tells the view that the player chose to quit the games; nothing without a view.
    void forwardGamesKilledFinished();

private:
    Delegate *m_delegate;
};

class KivGameRunningTipDialog : public FloatTextBase,
                                public KivGameRunningTipDialogViewModel::Delegate
{
    Q_OBJECT
public:
    // `logoutFlag` 1: a sign-out; 0: an account switch.
    KivGameRunningTipDialog(int logoutFlag, QWidget *parent);
    ~KivGameRunningTipDialog() override;

    void onGamesKilledFinished() override;

signals:
    void sigGamesKilledFinished();

private:
    std::shared_ptr<KivGameRunningTipDialogViewModel> m_viewModel;
    int m_logoutFlag;
};
