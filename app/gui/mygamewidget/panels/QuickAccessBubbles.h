// The quick-access bubbles' rules: which cycle a showing belongs to, whether showings are left,
// and which bubble goes first. "Now" is the game page's clock.
#pragma once

#include "GameEntryData.h"

#include <vector>

namespace quickaccess {

// The bubble's last showing lies in the current cycle: the same UTC day (cycle 1), the same ISO
// week number (2) or month number (3) of the local dates, the year not compared; false for any
// other cycle.
bool isSameCycle(const QuickAccessTip &tip);
// Showings are left: within the current cycle while the count is not 0; always in a new cycle.
bool canShowByCount(const QuickAccessTip &tip);
// `a` goes first: a higher level, or the same level and a lower id.
bool compareTipPriority(const QuickAccessItem &a, const QuickAccessItem &b);
// The bubble to show among the shown items, given the one shown last (an empty message when
// none); `current` when no candidate is found. The stored bubble is kept only while it may still
// be shown: a message, inside its window, and its item among `shown`.
QuickAccessTip selectTip(const std::vector<QuickAccessItem> &shown, const QuickAccessTip &stored,
                         const QuickAccessTip &current);

} // namespace quickaccess
