// The decisions of the countdown to a game's opening: it asks the server for the present time,
// counts the remaining hours, minutes and seconds down once a second, corrects them every five
// minutes once the player switched to the game, and hides the panel while the game downloads.
#pragma once

#include <QObject>

#include <memory>

class QTimer;

class KivCountDownWidgetViewModel : public QObject,
                                    public std::enable_shared_from_this<KivCountDownWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setVisible(bool visible) = 0;
        virtual void showTime(int hours, int minutes, int seconds) = 0;
    };

    explicit KivCountDownWidgetViewModel(Delegate *delegate);

    // Called once: creates the timers, connects to the models and, when the game has an opening
    // time, asks for the server time from the event loop.
    void setGameId(int gameId);

signals:
    // The countdown reached 00 : 00 : 00 and ticked once more.
    void sigCountDownFinished();

public slots:
    void onTimerOut();
    // Stops both timers and hides the panel.
    void onHideCountDown();

private:
    void requestServerTime(bool show);
    void update(qint64 timestamp, bool show);
    bool hasOpenTime() const;
    // A model signal for this game while the countdown still runs.
    bool counting(int gameId) const;
    void setPanelVisible(bool visible);

    Delegate *m_delegate;
    int m_gameId = 0;
    int m_totalSeconds = 0;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    bool m_finished = false;
    QTimer *m_tickTimer = nullptr;
    QTimer *m_refreshTimer = nullptr;
};
