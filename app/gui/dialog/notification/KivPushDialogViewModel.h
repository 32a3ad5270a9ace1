// Turns the models' signals into push cards: finished game downloads and emulator installs, new
// platform messages and reservation messages marked for a pop-up, and client push rules. It keeps
// the reservation messages per game until the player opens that game.
//
// Every sign-out starts a new sign-in generation: list replies to requests of an earlier one are
// dropped, so no card of a signed-out account appears.
#pragma once

#include "MessageData.h"

#include <QList>
#include <QObject>
#include <QPair>

#include <memory>
#include <vector>

class KivPushDialogViewModel : public QObject,
                               public std::enable_shared_from_this<KivPushDialogViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void addGameDigest(int gameId) = 0;
        virtual void addRuleDigest(CommonDataType::PushRule rule) = 0;
        // Adds a message card after index x the stagger when the setting "showPush" is on.
        virtual void scheduleMessageDigest(int index, CommonDataType::Notification notification)
            = 0;
        // Hides the pop-up and deletes every card (a sign-out).
        virtual void clearDigests() = 0;
    };

    explicit KivPushDialogViewModel(Delegate *delegate);

    // Connects the models' signals; call once, after construction.
    void setup();

    // The current sign-in generation; nextSignIn starts a new one.
    quint64 signIn() const { return m_signIn; }
    void nextSignIn() { ++m_signIn; }

public slots:
    void onGameDownloadPush(int gameId);
    void onNuboGameDownloadPush(int gameId);
    void onPushMessageArrived(int count);
    void onReservationCheck(int count);
    void onSetReservationRead(int gameId);
    void onShowNewRulePush(CommonDataType::PushRule rule);

private:
    void addGamePush(int gameId);
    // Schedules the pop-up notifications of a list reply, from its last to its first, and
    // reports their ids; `keepReservations` also records every reservation of the reply.
    void schedulePopUps(const std::vector<CommonDataType::Notification> &notifications,
                        bool keepReservations);

    Delegate *m_delegate;
    // (game id, notification id) of the reservation messages, in the order they arrived.
    QList<QPair<int, int>> m_reservations;
    quint64 m_signIn = 0;
};
