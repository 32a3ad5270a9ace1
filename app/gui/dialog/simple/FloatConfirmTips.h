// In-window confirmations over the main window's content: removing a friend, hiding a game, the
// end of a free trial, signing out, and
// the client-update notice for one game, which withdraws (rejects) as soon as the player leaves
// that game's context. Accepting or rejecting hides them; their owners show them again.
#pragma once

#include "FloatMessageBases.h"

#include <QObject>

#include <memory>

class ConfirmB4DeleteFriendDialog : public FloatTextBase
{
    Q_OBJECT
public:
    explicit ConfirmB4DeleteFriendDialog(QWidget *parent);
    ~ConfirmB4DeleteFriendDialog() override;

signals:
    void sigDelAck();
};

// Before a game is hidden: "hide" accepts, "cancel" and the close button reject.
class HideGameTip : public FloatTextBase
{
    Q_OBJECT
public:
    explicit HideGameTip(QWidget *parent);
    ~HideGameTip() override;
};

// When a free trial has ended: "buy-game" accepts, "cancel" and the close button reject.
class TrialEndTip : public FloatTextBase
{
    Q_OBJECT
public:
    explicit TrialEndTip(QWidget *parent);
    ~TrialEndTip() override;
};

class KivSignOutTipViewModel : public QObject,
                               public std::enable_shared_from_this<KivSignOutTipViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivSignOutTipViewModel(Delegate *delegate)
        : m_delegate(delegate)
    {}

    // Signs out through the account SDK, clearing the user's data, then reports the click.
    void logout();

private:
    Delegate *m_delegate;
};

class KivSignOutTip : public FloatTextBase, public KivSignOutTipViewModel::Delegate
{
    Q_OBJECT
public:
    explicit KivSignOutTip(QWidget *parent);
    ~KivSignOutTip() override;

private:
    std::shared_ptr<KivSignOutTipViewModel> m_viewModel;
};

class UpdatePlatformFloatDialog : public FloatTextBase
{
    Q_OBJECT
public:
    UpdatePlatformFloatDialog(int gameId, QWidget *parent);
    ~UpdatePlatformFloatDialog() override;

    int gameId() const { return m_gameId; }

private:
    int m_gameId;
};
