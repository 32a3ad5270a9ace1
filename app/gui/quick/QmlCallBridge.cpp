#include "QmlCallBridge.h"

QmlCallBridge::QmlCallBridge(QObject *parent)
    : QObject(parent)
{
}
