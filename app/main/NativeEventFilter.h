// The client's answers to the window messages that reach its GUI thread: the activation request
// of a second instance (2025), the close of the main window, the end of the session, display
// changes, clicks, texts from running games and the K204 unpacker's progress (0x8400).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class NativeEventFilter : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static constexpr unsigned kActivateMessage = 2025;
    static constexpr unsigned kUnpackerMessage = 0x8400; // WM_APP + 1024
    static constexpr long kUnpackerProgress = 10;

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

    // The main window was asked to close: quit, after a confirmation while game 37 downloads.
    void checkExistOnDownloading();
};
