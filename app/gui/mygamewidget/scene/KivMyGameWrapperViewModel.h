// The my-games area's view model: chooses the visible stage (no games, signed out, loading,
// network error, the game pages) from the sign-in state and the library's brief list, and
// mirrors it in the library model's game-page stage.
#pragma once

#include "LibraryData.h"

#include <QObject>

#include <memory>
#include <vector>

class KivMyGameWrapperViewModel : public QObject,
                                  public std::enable_shared_from_this<KivMyGameWrapperViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void setStage(int stage) = 0;
    };

    explicit KivMyGameWrapperViewModel(Delegate *delegate);

    // Connects to the library and session models; once, right after construction.
    void setupConnection();

    // Signed in, fully or with the downgraded sign-in.
    static bool isSignedIn();
    // The client is a single-game channel package (its channel not released).
    static bool isChannelPackage();

public slots:
    void onInstalledGamesBriefList(std::vector<CommonDataType::InstalledGameBrief> games);
    void onFetchGamesAck(bool success);
    void onFetchGameDetailErrAck(int gameId);
    void onUserDidLogin();

private:
    void onTouristGame();
    void onUserDidLogout();
    void onFetchGamesBrief();

    Delegate *const m_delegate;
};
