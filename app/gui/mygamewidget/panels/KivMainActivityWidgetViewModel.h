// The main activity's data: the game's main activity and its display style, handed on only when
// they changed, and the activity's link.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"

#include <QObject>

#include <memory>
#include <string>

class KivMainActivityWidgetViewModel
    : public QObject,
      public std::enable_shared_from_this<KivMainActivityWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateMainActivity(const std::string &style, const MainActivity &activity) = 0;
    };

    explicit KivMainActivityWidgetViewModel(Delegate *delegate);

    // Reads "gameId" and connects to the game library's updates.
    void setUp(const ViewParams &params);
    // Opens the activity's link through the link opener (web links only).
    void openLink(const MainActivity &activity) const;

public slots:
    void onUpdate(int gameId);

private:
    Delegate *m_delegate;
    int m_gameId = 0;
    std::string m_lastStyle;
    MainActivity m_lastActivity;
};
