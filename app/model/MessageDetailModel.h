// The registry's cache of single notifications by message id. The map is used under its mutex.
#pragma once

#include "MessageData.h"
#include "Model.h"

#include <QHash>
#include <QObject>

#include <mutex>

class MessageDetailModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 9;

    void init() override {}
    void uninit() override {}

public slots:
    void clearUserData();

signals:
    void sigMessageDetail(int msgId);
    void sigRequestUserLogin();

private:
    QHash<int, CommonDataType::Notification> m_details;
    std::mutex m_mutex;
};
