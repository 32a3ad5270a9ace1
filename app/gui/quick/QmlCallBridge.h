// The object the friends pages call as "callBridge": their way to the friend list model.
#pragma once

#include <QObject>

class QmlCallBridge : public QObject
{
    Q_OBJECT

public:
    explicit QmlCallBridge(QObject *parent = nullptr);
};
