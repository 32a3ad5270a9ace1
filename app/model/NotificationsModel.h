// The player's notifications. This holds the signals that the game library and the session
// handlers raise; the notifications subsystem brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

class NotificationsModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 8;

    void init() override {}
    void uninit() override {}

signals:
    // The game's reservation notices count as read.
    void sigSetReservationRead(int gameId);
    // The session ended while the message digest was asked for: the digest is empty.
    void sigEmptyOnDigestMessage(bool empty);
    // The message digest could not be fetched.
    void sigFailedOnDigestMessage();
};
