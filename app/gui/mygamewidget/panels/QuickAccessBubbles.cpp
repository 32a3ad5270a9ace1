/*
 * Decides which quick-access bubble to show next. selectTip sorts the shown items by priority and
 * walks the first four, skipping bubbles outside their time window or out of showings, and weighs
 * the rest against the one stored as last shown. All time checks use StateClock, not the system
 * clock directly.
 */
#include "QuickAccessBubbles.h"

#include "StateClock.h"

#include <QDateTime>

#include <algorithm>

namespace quickaccess {

namespace {

// Both ends of the window are inclusive; a bubble without a message is never inside.
bool insideWindow(const QuickAccessTip &tip, qint64 now)
{
    return !tip.message.empty() && tip.begin_time <= now && now <= tip.end_time;
}

} // namespace

bool isSameCycle(const QuickAccessTip &tip)
{
    const qint64 now = fsm::StateClock::nowSeconds();
    const QDate today = QDateTime::fromSecsSinceEpoch(now).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(tip.last_show_time).date();
    switch (tip.display_cycle) {
    case 1:
        // Whole days are compared, not elapsed time: seconds 86399 and 86400 give days 0 and 1, so
        // they are different cycles although one second apart.
        return now / 86400 == qint64(tip.last_show_time) / 86400;
    case 2:
        return today.weekNumber() == last.weekNumber();
    case 3:
        return today.month() == last.month();
    default:
        return false;
    }
}

bool canShowByCount(const QuickAccessTip &tip)
{
    // The count matters only within the current cycle; a negative count passes as well.
    return isSameCycle(tip) ? tip.display_count != 0 : true;
}

bool compareTipPriority(const QuickAccessItem &a, const QuickAccessItem &b)
{
    return a.bubble.display_level > b.bubble.display_level
        || (a.bubble.display_level == b.bubble.display_level && a.bubble.id < b.bubble.id);
}

QuickAccessTip selectTip(const std::vector<QuickAccessItem> &shown, const QuickAccessTip &stored,
                         const QuickAccessTip &current)
{
    std::vector<QuickAccessItem> sorted = shown;
    std::stable_sort(sorted.begin(), sorted.end(), compareTipPriority);
    const qint64 now = fsm::StateClock::nowSeconds();
    const bool storedItemShown = std::any_of(shown.begin(), shown.end(), [&](const auto &item) {
        return item.id == stored.app_quick_access_id;
    });
    const bool storedMayShow = insideWindow(stored, now) && storedItemShown;
    const QuickAccessTip *chosen = nullptr;
    const QuickAccessTip *fallback = nullptr;
    // Skipped bubbles still use up one of the four places, so a fifth item is not considered even
    // when the first four all fail.
    for (size_t i = 0; i < sorted.size() && i < 4; ++i) {
        const QuickAccessTip &t = sorted[i].bubble;
        if (!insideWindow(t, now))
            continue;
        // Cycle 0 has no showing limit.
        if (t.display_cycle != 0 && !canShowByCount(t))
            continue;
        if (stored.message.empty()) {
            chosen = &t;
            break;
        }
        if (t.display_level > stored.display_level) {
            chosen = &t;
            break;
        }
        // The order is descending, so reaching a lower level means no higher one qualified. A
        // bubble of the stored level found earlier wins; otherwise the stored bubble stays if it
        // may still show and has showings left, and only failing that does the lower one take
        // over.
        if (t.display_level < stored.display_level) {
            if (fallback)
                chosen = fallback;
            else if ((stored.display_cycle != 0 && stored.display_count < 1) || !storedMayShow)
                chosen = &t;
            else
                chosen = &stored;
            break;
        }
        if (!fallback)
            fallback = &t;
        // Bubbles of the same level take turns by id. With 7 stored and 3, 7 and 9 as candidates,
        // 9 is chosen; with only 3 and 7, none is higher and the fallback, 3, starts the round
        // again.
        if (stored.id < t.id) {
            chosen = &t;
            break;
        }
    }
    if (chosen)
        return *chosen;
    if (fallback)
        return *fallback;
    return current;
}

} // namespace quickaccess
