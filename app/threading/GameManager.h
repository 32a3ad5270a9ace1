// The worker thread's game manager: it carries out the game library's requests by signal and
// answers through the library's signals.
//
// Lives on the worker thread; connectSignals connects the library's request signals to its slots
// with queued connections. A slot calls the library's request wrapper (the web request may start
// on the worker thread); the completion, and so every answer signal, runs on the GUI thread.
#pragma once

#include <QList>
#include <QObject>

class GameManager : public QObject
{
    Q_OBJECT

public:
    // `focusAppId`: the game the client was started for (0 without one); the brief-list fetch
    // names it.
    explicit GameManager(int focusAppId = 0);

    void connectSignals();

public slots:
    void onCheckStartupTips(int gameId);
    void onCheckStartupCheck(int gameId, bool onSsd);
    void onCheckPlatformUpdate(int gameId);
    void onCheckPlatformUpdateForAutoUpdate(int gameId);
    void onCheckPlatformUpdateOnSwitchGame(int gameId);
    void onGameBuildReq(int gameId);
    void onGameRelateCheck(int gameId);
    void onFetchGamesBrief();
    void onFetchGameDetail(int gameId);
    void onFetchTouristGame(int gameId);
    void onFetchBranchTouristGame(int gameId);
    void onFetchAppGroup(int gameId);
    void onAppDownloadCheck(int gameId);
    void onRequestHideGame(int gameId, bool hide);
    void onAutoBuyGame(int gameId);
    // The player saw these push pop-ups: the server marks them shown.
    void onPushRead(const QList<int> &msgIds);

private:
    void fetchBrief();

    const int m_focusAppId;
};
