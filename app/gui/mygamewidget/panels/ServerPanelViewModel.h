// The server panel's logic: asks for the Driftwing title's server list and hands each list that
// arrives to the panel.
#pragma once

#include "MyGamesTypes.h"

#include <QObject>

#include <memory>

class ServerPanelViewModel : public QObject,
                             public std::enable_shared_from_this<ServerPanelViewModel>
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateServers(std::vector<DriftwingServer> servers) = 0;
    };

    explicit ServerPanelViewModel(Delegate *delegate);

    void init();

public slots:
    void onServerInfo(int gameId, const QString &text);

private:
    Delegate *m_delegate;
};
