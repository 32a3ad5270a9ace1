// The game logo's data: the game's library logo, again after every library update.
#pragma once

#include "ViewParams.h"

#include <QObject>

#include <memory>
#include <string>

class KivGameLogoWidgetViewModel : public QObject,
                                   public std::enable_shared_from_this<KivGameLogoWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateLogo(const std::string &address) = 0;
    };

    explicit KivGameLogoWidgetViewModel(Delegate *delegate);

    // Reads "gameId" and connects to the game library's updates.
    void setUp(const ViewParams &params);

public slots:
    void onUpdate(int gameId);

private:
    Delegate *m_delegate;
    int m_gameId = 0;
};
