// The game runtime's fixed game-id tables and the compatibility-layer clean-up; shared by the game
// process model, the running-game request model and the game state widgets.
#pragma once

#include <QString>

// 136 uses game 131's installation.
bool isLinkedGameId(int gameId);
int toBaseGameId(int gameId);
// Exempt from the other-device close and the zone-close report.
bool isCrossDeviceCheckGame(int gameId);
// Exempt from the zone-close report.
bool isExitWatchExemptGame(int gameId);

// The value of __COMPAT_LAYER without the Windows-version layers (compared in upper case);
// the other tokens keep their order and case, joined by single blanks.
QString sanitizeCompatLayerValue(const QString &value);
