// The socials row's data: the game's official and text-and-icon accounts, again after each
// library update of the game.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"

#include <QObject>

#include <memory>
#include <vector>

class KivSocialsWidgetViewModel : public QObject,
                                  public std::enable_shared_from_this<KivSocialsWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateSocials(std::vector<PlatformDisplay> officialAccounts,
                                   std::vector<TextIconAccount> textIconAccounts) = 0;
    };

    explicit KivSocialsWidgetViewModel(Delegate *delegate);

    // Reads "gameId" and connects to the game library's updates.
    void setUp(ViewParams params);

public slots:
    void onUpdate(int gameId);

private:
    Delegate *m_delegate;
    int m_gameId = 0;
};
