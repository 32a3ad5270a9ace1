/*
 * Answers fixed questions about game ids by plain comparison and filters one environment value
 * token by token; nothing here keeps changing state.
 */
#include "GameRunTables.h"

#include <QSet>
#include <QStringList>

#include <spdlog/spdlog.h>

bool isLinkedGameId(int gameId)
{
    return gameId == 136;
}

int toBaseGameId(int gameId)
{
    // 136 gives 131; an id without a link comes back unchanged, so callers can pass any id.
    return gameId == 136 ? 131 : gameId;
}

bool isCrossDeviceCheckGame(int gameId)
{
    return gameId == 34 || gameId == 45 || gameId == 54 || gameId == 72 || gameId == 125;
}

bool isExitWatchExemptGame(int gameId)
{
    return gameId == 52 || gameId == 79 || gameId == 82;
}

QString sanitizeCompatLayerValue(const QString &value)
{
    static const QSet<QString> versionLayers = {
        QStringLiteral("WIN95"),    QStringLiteral("WIN98"),       QStringLiteral("WINXPSP2"),
        QStringLiteral("WINXPSP3"), QStringLiteral("VISTARTM"),    QStringLiteral("VISTASP1"),
        QStringLiteral("VISTASP2"), QStringLiteral("WIN7RTM"),     QStringLiteral("WIN8RTM"),
        QStringLiteral("WINSRV03SP1"), QStringLiteral("WINSRV08SP1")};
    QStringList kept;
    // Skipping empty parts makes repeated blanks vanish. For example, "win7rtm  RUNASADMIN"
    // becomes "RUNASADMIN", and a value made up of version layers alone becomes empty.
    for (const QString &token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!versionLayers.contains(token.toUpper()))
            kept << token;
    }
    const QString cleaned = kept.join(QLatin1Char(' '));
    SPDLOG_INFO("[compat-layer] sanitize __COMPAT_LAYER: '{}' -> '{}'", value.toStdString(),
                cleaned.toStdString());
    return cleaned;
}
