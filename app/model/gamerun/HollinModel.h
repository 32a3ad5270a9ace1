// The Hollin title's two editions, 45 (regular) and 58 (classic), and the small XML files they
// share in game 45's install folder: "game/common_conf.xml" (the selected server and whether the
// classic edition was last used) and one screen-size file per edition. Also decides whether a
// start uses the title's alternative ("future") executable, from the percentage its update
// service publishes.
#pragma once

#include "Model.h"

#include <QMutex>
#include <QObject>
#include <QString>

class HollinModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 34;

    // Reads the last used edition from the common file.
    HollinModel();

    void init() override {}
    void uninit() override {}

    int getCurrentGameId() const { return m_currentGameId; }
    void setCurrentGameId(int gameId) { m_currentGameId = gameId; }

    // The absolute, native path of `relativePath` in game 45's install folder.
    QString configPath(const QString &relativePath) const;
    // The trimmed text of the first element named `element`; empty when missing or unreadable.
    QString readConfigValue(const QString &element, const QString &relativePath) const;
    // Writes each missing screen file with 1920 x 1017.
    void ensureScreenConfigs();
    void writeDefaultCommonConfig();

    // The selected server; "3" for a missing, empty or non-numeric value, and for 1 or 2, which
    // the file is then rewritten from.
    QString getSelectServer();
    // Stores the server, and "lastclassic1" 1 for server "4", else 0.
    void setSelectServer(const QString &server);

    // The percentage the update service publishes; 0 when it cannot be had within 1 s.
    int fetchExeVersion();
    // A draw of 0..98 below the published percentage.
    bool useFutureExecutable();

private:
    void writeDefault(const QString &relativePath, const QString &documentText);

    QMutex m_commonMutex;
    int m_currentGameId = 45;
};

// The classic edition's registry entry; its behaviour lives in HollinModel.
class HollinClassicModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 35;

    void init() override {}
    void uninit() override {}
};
