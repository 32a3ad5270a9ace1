// The selectors' request for a game's download sizes, made when the player is signed in or the
// client is a single-game channel package, and made again at every sign-in.
#pragma once

#include <QList>

class QObject;

namespace sizefetch {

// Asks now when allowed, and at every sign-in while `context` lives.
void askWhenAllowed(QObject *context, const QList<int> &gameIds);

} // namespace sizefetch
