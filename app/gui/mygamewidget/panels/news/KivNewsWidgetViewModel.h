// The news panel's data and actions: the game's tabs, again after each library update and each
// activity-news reply, and what a clicked headline or "more" link does.
#pragma once

#include "GameEntryData.h"
#include "ViewParams.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class KivNewsWidgetViewModel : public QObject,
                               public std::enable_shared_from_this<KivNewsWidgetViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateNews(std::vector<NewsTab> tabs) = 0;
    };

    explicit KivNewsWidgetViewModel(Delegate *delegate);

    // Reads "gameId" and connects to the game library.
    void setUp(ViewParams params);
    // A headline of `gameId` was clicked: the student verification for action 1, its address
    // otherwise; a click for another game is logged and dropped.
    void open(int gameId, NewsTop item);
    // Opens a web address (http and https only) and reports it for the football title.
    void openUrl(const std::string &url);
    // The student verification for a signed-in player, the sign-in otherwise.
    static void startStudentVerification();

public slots:
    void onUpdate(int gameId);
    void onUpdateAppActivityNews(int gameId);

private:
    bool isMine(int gameId) const;

    Delegate *m_delegate;
    int m_gameId = 0;
};
