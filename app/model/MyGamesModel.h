// The game library model: the player's and the store's games. This holds what the settings
// store, the hidden-games flow and the self-update flow need of it.
#pragma once

#include "Model.h"
#include "GameEntryData.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

// True for the two volumes of the V63 title, game ids 1 and 81.
bool isV63Game(int gameId);

class MyGamesModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 3;

    void init() override {}
    void uninit() override {}

    // The game's library record: its multi-package flag, its packages in the server's order,
    // their package indexes, and whether it runs in the Android emulator (app type 3). A game
    // found nowhere has no packages and is an ordinary game. Safe from any thread.
    virtual bool supportMultiPkg(int gameId) const;
    virtual std::vector<MultiPkgInfo> getMultiPkgInfo(int gameId) const;
    virtual QStringList getMultiPkgIds(int gameId) const;
    virtual bool getAppType(int gameId) const;
    // The patch-checksum file path ("patchmd5_file_path") of the game's extended data; empty
    // when unknown.
    virtual QString getPatchMd5FilePath(int gameId) const;

    // Set just before a hide-game request that must not update the quick model; the request's
    // handler reads and clears it.
    bool skipQuickModelOnNextHide = false;

signals:
    // Hide (true) or show again (false) the game in the library.
    void sigRequestHideGame(int gameId, bool hide);
    // A forced self-update could not be started.
    void sigForceUpgradeFailed();
};
