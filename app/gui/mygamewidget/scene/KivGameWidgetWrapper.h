// The game page stack: the page of the player's current game. One native page
// (KivGameDetailedWidgetWrapper) per listed native game in a stack, one web game page shared by
// every web game, and the games strip over both.
#pragma once

#include "KivGameWidgetWrapperViewModel.h"

#include <QWidget>

#include <memory>
#include <unordered_map>
#include <vector>

class H5GamesWidget;
class KivGameDetailedWidgetWrapper;
class KivGamesWidget;
class QStackedWidget;

class KivGameWidgetWrapper : public QWidget, public KivGameWidgetWrapperViewModel::Delegate
{
    Q_OBJECT

public:
    // The strip lies across the stack at this height.
    static constexpr int kStripTop = 56;
    static constexpr int kStripHeight = 42;

    explicit KivGameWidgetWrapper(QWidget *parent = nullptr);
    ~KivGameWidgetWrapper() override;

    // The my-games area's calls: the current page's hooks, once per visible period.
    void whenShow();
    void whenHide();

    // Delegate
    bool hasGame(int gameId) override;
    void addGame(int gameId, int index) override;
    void updateGames(std::vector<int> gameIds) override;
    void switchGame(int gameId, int lastGameId) override;
    void clearGames() override;
    void onGameClosed(int gameId) override;

    int currentGameId() const { return m_currentGameId; }
    KivGameDetailedWidgetWrapper *currentPage() const { return m_currentPage; }
    // The game's native page; null for a web game or an unlisted one.
    KivGameDetailedWidgetWrapper *page(int gameId) const;
    QStackedWidget *nativePages() const { return m_nativePages; }
    H5GamesWidget *webPage() const { return m_webPage; }
    KivGamesWidget *strip() const { return m_strip; }
    KivGameWidgetWrapperViewModel *viewModel() const { return m_viewModel.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static bool isWebGame(int gameId);
    // Fronts the web game page, after a switch to a web game.
    void frontWebPage(int gameId, int lastGameId);

    KivGamesWidget *m_strip = nullptr;
    QStackedWidget *m_nativePages = nullptr;
    H5GamesWidget *m_webPage = nullptr;
    std::shared_ptr<KivGameWidgetWrapperViewModel> m_viewModel;
    bool m_shown = false;
    int m_currentGameId = 0;
    KivGameDetailedWidgetWrapper *m_currentPage = nullptr;
    // Every listed game; null for a web game, which has no page of its own.
    std::unordered_map<int, KivGameDetailedWidgetWrapper *> m_pages;
};
