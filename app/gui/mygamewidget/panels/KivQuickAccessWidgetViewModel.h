// The quick-access panel's data: the game's items, handed to the panel at the first library
// update that names the game; the panel is refreshed at most once in its life.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"

#include <QObject>

#include <memory>
#include <vector>

class KivQuickAccessWidgetViewModel
    : public QObject,
      public std::enable_shared_from_this<KivQuickAccessWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateQuickAccess(int gameId, std::vector<QuickAccessItem> items) = 0;
    };

    explicit KivQuickAccessWidgetViewModel(Delegate *delegate);

    // Reads "gameId" and connects to the game library's updates.
    void setUp(ViewParams params);

public slots:
    void onUpdate(int gameId);

private:
    Delegate *m_delegate;
    int m_gameId = 0;
};
