// The card picture's data: with a "gameId", that game's library logo, again after every library
// update; without one the picture's owner feeds it.
#pragma once

#include "ViewParams.h"

#include <QObject>

#include <memory>
#include <string>

class KivLogoWidgetViewModel : public QObject,
                               public std::enable_shared_from_this<KivLogoWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateLogo(const std::string &address) = 0;
    };

    explicit KivLogoWidgetViewModel(Delegate *delegate);

    // Reads "gameId" and connects to the game library's updates.
    void setUp(const ViewParams &params);

public slots:
    void onUpdate(int gameId);

private:
    Delegate *m_delegate;
    int m_gameId = 0;
};
