// The client's end of the plain window-message channel with running games and their patchers:
// texts that a game sends to a client window with WM_SETTEXT become signals and calls on the
// models that follow the game, and texts go to a game window the same way.
#pragma once

#include "Model.h"
#include "WindowBus.h"

#include <QObject>
#include <QString>

class WindowMessageModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 31;

    void init() override {}
    void uninit() override {}

    // A decoded JSON message ({"header": "message_to_b27", "type", "game", "content"}) emits
    // sigDownloadAck; anything else is logged as an unknown message. Always true (handled).
    bool commonMsgReceived(const QString &text);
    // A launcher message of the K204 title ("send_message_to_launcher[@<window>][;<payload>]").
    // False for any other text, which is left to others.
    bool msgReceived(const QString &text);
    // Sends the text as an 8-bit WM_SETTEXT with wParam `kind`; true when the window answered
    // non-zero. The wait is bounded (2000 ms): a hung game gives false with last error 1460.
    bool sendMessage(HWND window, int kind, const QString &text);

signals:
    void sigDownloadAck(int id, int code, QString content);
};
