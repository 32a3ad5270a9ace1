// The client's receiver of the repair channel: a running game reports damaged content (the report
// is stored for the crash repair, the game is handled as closed and the repair dialog requested)
// and later asks whether the repair is done (answered from the game's crash-repair state). Only
// a process of the game named, one the client started or one running from the game's folder, is
// heard. Both requests run on the channel's thread; the signals reach the GUI thread queued.
#pragma once

#include "KivIPCMessage.h"
#include "Model.h"

#include <QObject>

class IpcGameRepairModel : public QObject, public Model, public kivgamerepair::ServerCallback
{
    Q_OBJECT

public:
    static constexpr int kModelId = 37;

    void init() override {}
    // Stops the channel's window, so that no request reaches a model that is gone.
    void uninit() override;

    // Takes the repair channel's requests and starts the client's repair window.
    void startServer();

    void ClientMarkContentCorruptRequest(int gameId, std::string jsonParam) override;
    void ClientMarkContentCorruptResultCheckRequest(int gameId) override;

private:
    bool fromGame(int gameId, const char *what);

    bool m_serving = false;
};
