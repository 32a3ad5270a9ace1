// Fixed game ids that the button treats in their own way.
#pragma once

namespace fsm {

// The Android emulator itself, downloaded and installed like a game.
constexpr int kNuboGameId = 101;

// The U26 titles: the system-version gate and bringing the main window forward act only for them.
inline bool isU26Title(int gameId)
{
    return gameId == 52 || gameId == 79 || gameId == 82;
}

} // namespace fsm
