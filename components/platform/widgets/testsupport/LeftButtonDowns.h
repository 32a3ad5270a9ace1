// Counts the WM_LBUTTONDOWN messages that reach the application's native event filters while
// it lives.
#pragma once

#include "WindowBus.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

class LeftButtonDowns : public QAbstractNativeEventFilter
{
public:
    LeftButtonDowns() { qApp->installNativeEventFilter(this); }
    ~LeftButtonDowns() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray &, void *message, long *) override
    {
        if (static_cast<const MSG *>(message)->message == WM_LBUTTONDOWN)
            ++count;
        return false;
    }
    int count = 0;
};
