/*
 * Builds the button row from a list of items and keeps one bubble placed above its button.
 * updateQuickAccess merges the stored show records into the new items, chooses the bubble from
 * them, rebuilds the buttons and ends in showTip. Scene, game and position signals only run
 * showTip again, which creates the bubble once and afterwards just moves, shows or hides it.
 * Creating it also writes the used-up count to the repository, where the next merge finds it.
 */
#include "KivQuickAccessWidget.h"

#include "GameIdParams.h"
#include "KivQuickAccessItemWidget.h"
#include "KivQuickAccessMoreItemWidget.h"
#include "KivQuickAccessTip.h"
#include "LayoutUtil.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QuickAccessBubbles.h"
#include "RepositoryModel.h"
#include "StateClock.h"

#include <QDebug>
#include <QHBoxLayout>

namespace {

constexpr int kRowItems = 4;
constexpr int kSpacing = 8;

} // namespace

KivQuickAccessWidget::KivQuickAccessWidget(QWidget *parent, ViewParams params)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_viewModel(std::make_shared<KivQuickAccessWidgetViewModel>(this))
{
    setGameIdFromParams(m_params, m_gameId);
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kSpacing);
    m_layout->setAlignment(Qt::AlignLeft);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigSwitchGame, this, [this](int) { showTip(); });
    connect(games.get(), &MyGamesModel::sigSyncPos, this, [this](QRect) { showTip(); });
    connect(games.get(), &MyGamesModel::sigSwitchSceneFromAction, this,
            &KivQuickAccessWidget::onSwitchScene);
    // An empty list leaves the row hidden, since updateQuickAccess calls show() only when there
    // are items.
    hide();
    updateQuickAccess(m_gameId, games->getQuickAccess(m_gameId));
    m_viewModel->setUp(m_params);
}

KivQuickAccessWidget::~KivQuickAccessWidget()
{
    qDebug() << "~KivQuickAccessWidget";
}

void KivQuickAccessWidget::updateQuickAccess(int gameId, std::vector<QuickAccessItem> items)
{
    m_gameId = gameId;
    m_items = std::move(items);
    if (isHidden() && !m_items.empty())
        show();
    // Has to run before selectTip, which reads the m_shownItems filled here, with the earlier
    // counts already restored.
    syncQuickAccessRecords();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    m_currentTip = quickaccess::selectTip(m_shownItems, repository->quickAccessTip(m_gameId),
                                          m_currentTip);
    Util::clearLayout(m_layout);
    const int n = int(m_items.size());
    // Four items fill 4 x 94 + 3 x 8 = 400 px. With more, four buttons and their gaps take 4 x 86
    // + 4 x 8 = 376 px, and the "more" button adds its own width.
    m_itemWidth = n == kRowItems ? 94 : 86;
    for (int i = 0; i < n && i < kRowItems; ++i) {
        auto *button = new KivQuickAccessItemWidget(m_items[size_t(i)], nullptr, {});
        button->setFixedWidth(m_itemWidth);
        m_layout->addWidget(button);
    }
    if (n > kRowItems) {
        m_layout->addWidget(new KivQuickAccessMoreItemWidget(
            std::vector<QuickAccessItem>(m_items.begin() + kRowItems, m_items.end()), nullptr,
            {}));
    }
    if (n > 0)
        showTip();
}

// Carries the show history over to the newly delivered items. A record matches by bubble id and
// update_time, so a bubble with a new update_time starts afresh. With a new count of 3 and a
// stored count of 1, the result is 1 within the same cycle and 3 otherwise.
void KivQuickAccessWidget::syncQuickAccessRecords()
{
    std::vector<QuickAccessItem> shown(
        m_items.begin(), m_items.begin() + std::min<size_t>(m_items.size(), kRowItems));
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QuickAccessList stored = repository->quickAccess(m_gameId);
    for (QuickAccessItem &s : shown) {
        if (s.bubble.message.empty())
            continue;
        for (const QuickAccessItem &p : stored.quick_access) {
            if (p.bubble.message.empty() || p.bubble.id != s.bubble.id
                || p.bubble.update_time != s.bubble.update_time)
                continue;
            s.bubble.last_show_time = p.bubble.last_show_time;
            if (quickaccess::isSameCycle(p.bubble))
                s.bubble.display_count = p.bubble.display_count;
        }
    }
    m_shownItems = std::move(shown);
    repository->setQuickAccess(m_gameId, QuickAccessList{m_shownItems});
}

QWidget *KivQuickAccessWidget::tipHost() const
{
    QWidget *host = parentWidget();
    for (int step = 0; step < 3 && host; ++step)
        host = host->parentWidget();
    return host;
}

void KivQuickAccessWidget::showTip()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Once the game is marked as shown, only the panel that holds the bubble may go on moving it.
    if ((games->isQuickAccessTipShown(m_gameId) && !m_tip) || m_currentTip.message.empty())
        return;
    // The flag stays set after the bubble is closed, so this panel does not create it a second
    // time.
    if (!m_tipCreated) {
        // A page builds its panels before it is placed: the tip waits for the page's ancestors.
        QWidget *host = tipHost();
        if (!host)
            return;
        m_tip = new KivQuickAccessTip(QString::fromStdString(m_currentTip.message), host);
        connect(m_tip, &KivQuickAccessTip::sigTipsClicked, this, [] { qDebug() << "tip click"; });
        connect(m_tip, &KivQuickAccessTip::sigClose, this, [this] {
            qDebug() << "tip close";
            // Deferred, because the close button inside the bubble is still delivering its click.
            if (m_tip)
                m_tip->deleteLater();
            m_tip = nullptr;
        });
        m_tip->hide();
        m_tipCreated = true;
        // Counted at creation, so later moves and scene changes do not use up display_count.
        recordTipShown();
    }
    if (!m_tip)
        return;
    // The bubble is a child of a distant ancestor and does not disappear with the panel's parent,
    // so it is hidden by hand.
    if (!parentWidget() || !parentWidget()->isVisible()) {
        m_tip->hide();
        return;
    }
    games->setQuickAccessTipShown(m_gameId);
    QWidget *host = m_tip->parentWidget();
    const QPoint offset = mapToGlobal(QPoint(0, 0)) - host->mapToGlobal(QPoint(0, 0));
    // Item 2 at width 86 puts the bubble 2 x (86 + 8) = 188 px from the row's left edge;
    // vertically a 4 px gap remains.
    m_tip->move(tipItemIndex() * (m_itemWidth + kSpacing) + offset.x(),
                offset.y() - m_tip->sizeHint().height() - 4);
    m_tip->show();
    m_tip->raise();
}

// Falls back to the first button when no item has the bubble's id.
int KivQuickAccessWidget::tipItemIndex() const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == m_currentTip.app_quick_access_id)
            return int(i);
    }
    return 0;
}

void KivQuickAccessWidget::recordTipShown()
{
    const int now = int(fsm::StateClock::nowSeconds());
    m_currentTip.last_show_time = now;
    if (m_currentTip.display_count > 0)
        --m_currentTip.display_count;
    for (QuickAccessItem &item : m_shownItems) {
        // Items sharing the bubble's id are all charged. One whose count is already 0 keeps both
        // its count and its time.
        if (item.bubble.id != m_currentTip.id)
            continue;
        if (item.bubble.display_count > 0) {
            --item.bubble.display_count;
            item.bubble.last_show_time = now;
        }
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setQuickAccess(m_gameId, QuickAccessList{m_shownItems});
    repository->setQuickAccessTip(m_gameId, m_currentTip);
}

void KivQuickAccessWidget::onSwitchScene(ui::SceneType)
{
    showTip();
}
