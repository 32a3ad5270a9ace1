// A web column of the game page: the game's activities-and-news page in a light web view, with
// a loading stand-in until it has loaded; a page that fails hides the column for good.
#pragma once

#include <QWidget>

class CefViewLighter;
class LoadingViewContainer;
class QStackedLayout;

class LeftViewContainer : public QWidget
{
    Q_OBJECT

public:
    explicit LeftViewContainer(int gameId);

    QStackedLayout *stack() const { return m_stack; }
    LoadingViewContainer *loadingView() const { return m_loading; }
    CefViewLighter *webView() const { return m_webView; }

private:
    void setupContent();

    int m_gameId;
    QStackedLayout *m_stack;
    LoadingViewContainer *m_loading = nullptr;
    CefViewLighter *m_webView = nullptr;
};
