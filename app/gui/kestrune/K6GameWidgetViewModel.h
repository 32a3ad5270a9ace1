// What the K6 game page follows besides its QML: sign-in and ownership (the game pages' shared
// routines), the download tip, the banner roll-up and the logo, the community sections and the
// periodic refresh of the game's details. GUI thread.
#pragma once

#include "GamePageRoutines.h"

#include <QObject>
#include <QTimer>

#include <memory>

class K6GameWidgetViewModel : public QObject,
                              public GamePageRoutines::Delegate,
                              public std::enable_shared_from_this<K6GameWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setDownloadTipVisible(bool show) = 0;
        virtual void setDownloadTipTime(int minutes) = 0;
        virtual void rollContent(bool isUp) = 0;
        virtual void animateLogo(bool isUp) = 0;
    };

    explicit K6GameWidgetViewModel(Delegate *delegate);

    // Connects to the models for `gameId` and sets the refresh interval: the game's activity-news
    // sync in seconds; none (the timer is never started) for 0 or less.
    void setup(int gameId);
    // Started while the page shows; a timer without an interval stays stopped.
    void startRefresh();
    void stopRefresh();
    QTimer &refreshTimer() { return m_refreshTimer; }
    GamePageRoutines &routines() const { return *m_routines; }

    // GamePageRoutines::Delegate
    void showDownloadingTip(bool visible) override { m_delegate->setDownloadTipVisible(visible); }
    void setRegLimitOverlayVisible(bool) override {}
    void setRepositionButtonVisible(bool) override {}

public slots:
    void onRolling(bool isUp);
    void onLogoAnim(bool isUp);
    void onRefreshTimeout();

private:
    void requestSections(int gameId);

    Delegate *m_delegate;
    int m_gameId = 0;
    std::shared_ptr<GamePageRoutines> m_routines;
    QTimer m_refreshTimer;
};
