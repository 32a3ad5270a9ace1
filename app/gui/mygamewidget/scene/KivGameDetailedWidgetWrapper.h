// The container in which one game's page lives: a loading placeholder while the game's detail
// record is asked for, a network error page when that fails, and the game's page, created once
// when the record arrives (or at once from the locally stored game information) and never
// replaced. The page's kind follows the game id and the record's activities-and-news style:
// the T8 title's four games their title page, game 37 with style "v1" the K6 title page, any
// other game with style "v1" the page with a web layer, everything else the native page.
#pragma once

#include "KivGameDetailedWidgetWrapperViewModel.h"

#include <QRecursiveMutex>
#include <QWidget>

#include <memory>

class GameWidgetBase;
class LoadingGameWidget;
class NetworkErrorPage;
class QStackedWidget;

class KivGameDetailedWidgetWrapper : public QWidget,
                                     public KivGameDetailedWidgetWrapperViewModel::Delegate
{
    Q_OBJECT

public:
    explicit KivGameDetailedWidgetWrapper(int gameId, QWidget *parent = nullptr);
    ~KivGameDetailedWidgetWrapper() override;

    // The page stack's calls: the page's hooks, once per visible period.
    void whenShow();
    void whenHide();
    // Hands the chosen edition to the two-edition title's native page; other pages are not
    // called.
    void switchVolume(int gameId);

    // Delegate
    void createPage(int gameId) override;
    void showStackIndex(int index) override;
    void createLocalPage(int gameId) override;
    bool hasLocalPage() override { return m_earlyPage; }

    int gameId() const { return m_gameId; }
    // Between whenShow and whenHide.
    bool isShown() const { return m_shown; }
    GameWidgetBase *page() const { return m_page; }
    QStackedWidget *stack() const { return m_stack; }
    LoadingGameWidget *loadingPage() const { return m_loadingPage; }
    NetworkErrorPage *errorPage() const { return m_errorPage; }
    KivGameDetailedWidgetWrapperViewModel *viewModel() const { return m_viewModel.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void addPage(GameWidgetBase *page);

    const int m_gameId;
    bool m_shown = false;
    GameWidgetBase *m_page = nullptr;
    QStackedWidget *m_stack = nullptr;
    LoadingGameWidget *m_loadingPage = nullptr;
    NetworkErrorPage *m_errorPage = nullptr;
    // Held by both page-creating operations, so the page is made at most once; recursive because
    // a new page's whenShow may reach the wrapper again.
    QRecursiveMutex m_pageMutex;
    bool m_earlyPage = false;
    std::shared_ptr<KivGameDetailedWidgetWrapperViewModel> m_viewModel;
};
