// The push service: turns a pushed message (envelope and payload) into account and friend
// events. `selfUserId` tells the player's own log-in and log-out events from a friend's; an event
// with an empty user id counts as the player's own.
#pragma once

#include "WsPushDataType.h"

#include <QObject>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <mutex>

namespace ws {

class IPushSrv : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void onPushMessage(const WsPushDataType::WsBasicMsg &basicMsg,
                               const nlohmann::json &data) = 0;

    QString selfUserId() const;
    void setSelfUserId(const QString &userId);

private:
    mutable std::mutex m_mutex;
    QString m_selfUserId;
};

} // namespace ws
