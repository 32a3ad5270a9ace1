// The text of the game pages' downloading tip.
#pragma once

#include <QString>

// The tip's text with the time left in minutes ("--" before the first report) and the sign-in
// link.
QString downloadingTipText(const QString &timeLeft);
