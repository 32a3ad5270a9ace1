// The page-kind wrapper's view model: asks the game library model for the game's detail record
// on the first switch to the game and follows the answer (record, error, guest record) through
// the wrapper's Delegate. Every slot acts only for its own game id.
#pragma once

#include "GameEntryData.h"

#include <QObject>

#include <memory>

class KivGameDetailedWidgetWrapperViewModel
    : public QObject,
      public std::enable_shared_from_this<KivGameDetailedWidgetWrapperViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // Creates the game's page from its record, once.
        virtual void createPage(int gameId) = 0;
        // 0 the loading placeholder, 1 the network error page, 2 the page.
        virtual void showStackIndex(int index) = 0;
        // Creates a native page at once when the game's information is stored locally.
        virtual void createLocalPage(int gameId) = 0;
        virtual bool hasLocalPage() = 0;
    };

    enum FetchState {
        FetchNone = -1,     // nothing requested yet
        FetchPending = 0,   // detail requested, answer pending
        FetchFailed = 1,    // the last request failed
        FetchArrived = 2,   // the record has arrived and the page exists
    };

    explicit KivGameDetailedWidgetWrapperViewModel(Delegate *delegate);

    // Takes the game id and connects to the game library model; once, right after construction.
    void setGameId(int gameId);
    int fetchState() const { return m_fetchState; }

public slots:
    void onSwitchGame(int gameId);
    void onFetchDetail(int gameId);
    void onInstalledGame(CommonDataType::InstalledGame game);
    void onFetchGameDetailErrAck(int gameId);

private:
    void requestDetail();

    Delegate *const m_delegate;
    int m_gameId = 0;
    int m_fetchState = FetchNone;
};
