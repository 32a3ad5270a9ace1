// The bubbles of a game page that tell the player a game they reserved has launched, one per
// reserved game, each placed under that game's entry of the games strip. The page forwards the
// notifications model's create-or-close, show-or-hide and correct-position signals here; the
// strip answers each position request (NotificationsModel::sigGetTipsPosition) with the point
// under the entry in the page's coordinates (sigBuildTips), which creates or moves the tip. A
// point with a negative coordinate (an entry not shown) places nothing. GUI thread.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <map>
#include <set>

class ArrowTip;
class QWidget;

class ReservationTips : public QObject
{
    Q_OBJECT

public:
    // Whether a placed tip may be seen now; asked at every placement.
    using VisibleRule = std::function<bool()>;
    // The rule of most pages: tips show while the games banner is not rolled up.
    static bool whileUnrolled();
    // The title pages' rule: tips show while the main window's shown flag is clear.
    static bool whileMainWindowFree();

    // `page` holds the tips and is named in the position requests.
    ReservationTips(QWidget *page, VisibleRule visible = &ReservationTips::whileUnrolled);
    ~ReservationTips() override;

    // Shows the game's tip, or asks where to put a new one; `show` false closes it.
    void createOrClose(int gameId, bool show);
    // false hides every tip; true asks again where the tips go, when there is one.
    void showOrHide(bool show);
    // Asks where the tip of every reserved game goes; the revision is then no longer pending.
    void revise();
    // createOrClose(id, true) for every reserved game.
    void createForReservations();
    // Follows the notifications model's create-or-close, show-or-hide and correct-position
    // signals.
    void followNotifications();

    // True until the first revise: the page revises once it is first shown.
    bool revisionPending() const { return m_revisionPending; }
    // The game's tip; null when it has none.
    ArrowTip *tip(int gameId) const;

private:
    void place(const QPoint &point, int gameId);
    void requestPosition(int gameId);

    QWidget *m_page;
    VisibleRule m_visible;
    std::map<int, QPointer<ArrowTip>> m_tips;
    // The games whose tip was asked for and not closed: their positions are taken.
    std::set<int> m_requested;
    bool m_revisionPending = true;
};
