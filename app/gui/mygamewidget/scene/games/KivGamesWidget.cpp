#include "KivGamesWidget.h"

#include "KivGameItemWidget.h"
#include "KivGamesScrollArea.h"
#include "KivTailGamesBtn.h"
#include "SceneTimings.h"

#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "UserSessionModel.h"
#include "svgbutton/KivBasePushButton.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QSignalBlocker>
#include <QTimer>
#include <QVariantAnimation>

#include <spdlog/spdlog.h>

#include <unordered_set>

namespace {

constexpr int kExpandedHeight = 40;
constexpr int kButtonHeight = 32;
// Beside the up button: the strip's side margins and room for the row's ends.
constexpr int kReservedWidth = 56;
// A button's slot: its width hint and the row's spacing.
constexpr int kSlotSpacing = 8;
// The more-games button's slot when some buttons overflow.
constexpr int kMoreButtonSlot = 32;
// The more-games menu opens under the button, its right edge near the button's.
constexpr int kMenuLeftOfButtonRight = 211;
constexpr int kMenuBelowButton = 4;
// A reservation tip's arrow points at its entry from just below it.
constexpr int kTipBelowEntry = 10;
// The answer for a game without an entry: negative, so that no tip is placed.
constexpr QPoint kNoEntryTip(-50, -40);

int lastGameId()
{
    const auto store = repository();
    return store ? store->lastGameId() : 0;
}

std::shared_ptr<MyGamesModel> library()
{
    return ModelProvider::getModel<MyGamesModel>();
}

} // namespace

KivGamesWidget::KivGamesWidget(QWidget *parent, const ViewParams &params)
    : QWidget(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<KivGamesWidgetViewModel>(this))
{
    setupSelf();
    setupUi();
    m_viewModel->attach();
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        connect(notifications.get(), &NotificationsModel::sigGetTipsPosition, this,
                [this](QWidget *page, int gameId) { onGetTipsPosition(page, gameId); });
    }
    if (const auto games = library()) {
        connect(games.get(), &MyGamesModel::sigSwitchGameFromPush, this, [this](int gameId) {
            if (const auto model = library())
                emit model->sigFlipRollState(gameId, height() == 0);
        });
    }
}

KivGamesWidget::~KivGamesWidget()
{
    qDebug() << "~KivGamesWidget";
}

void KivGamesWidget::setupSelf()
{
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("myGameWidgetGamesWidget"));
    setStyleSheet(QStringLiteral("#myGameWidgetGamesWidget{background:rgba(0,0,0,40%);}"));
    setFocusPolicy(Qt::ClickFocus);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 0, 20, 0);
    outer->setSpacing(0);
    outer->setAlignment(Qt::AlignVCenter);

    m_gamesListWidget = new QWidget;
    m_gamesListWidget->setObjectName(QStringLiteral("gamesListWidget"));
    m_gamesListWidget->setStyleSheet(QStringLiteral("#gamesListWidget{background:transparent;}"));
    m_gamesListWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_gamesRow = new QHBoxLayout(m_gamesListWidget);
    m_gamesRow->setContentsMargins(0, 0, 0, 0);
    m_gamesRow->setSpacing(8);
    m_gamesRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_scrollArea = new KivGamesScrollArea;
    m_scrollArea->setObjectName(QStringLiteral("gamesScrollArea"));
    m_scrollArea->setStyleSheet(
        QStringLiteral("#gamesScrollArea{background:transparent;border:none;}"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(m_gamesListWidget);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    outer->addWidget(m_scrollArea, 1);

    m_upButton = new KivBasePushButton(nullptr, {});
    connect(m_upButton, &QPushButton::clicked, this, &KivGamesWidget::onUpButtonClicked);
    m_upButton->setObjectName(QStringLiteral("arrowDropUpButton"));
    m_upButton->setFixedSize(28, 28);
    outer->addWidget(m_upButton, 0, Qt::AlignVCenter);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    m_moreButton = new KivTailGamesBtn(this, {});
    m_moreButton->setObjectName(QStringLiteral("gameItemWidgetMoreBtn"));
    m_moreButton->hide();
    connect(m_moreButton, &QPushButton::clicked, this, [this] {
        QTimer::singleShot(scene::SceneTimings::current().moreGamesOpenMs, this,
                           &KivGamesWidget::showMoreGames);
    });
}

void KivGamesWidget::setupUi()
{
    spdlog::info("setupUi1");
    const auto games = library();
    if (games && games->getHideMoreGames()) {
        spdlog::info("setupUi2");
        setFixedHeight(0);
        games->setRolledUp(true);
    } else {
        setFixedHeight(kExpandedHeight);
    }
}

KivGameItemWidget *KivGamesWidget::buttonOf(int gameId) const
{
    return qobject_cast<KivGameItemWidget *>(m_group->button(gameId));
}

std::vector<KivGameItemWidget *> KivGamesWidget::buttons() const
{
    std::vector<KivGameItemWidget *> result;
    for (QAbstractButton *button : m_group->buttons()) {
        if (auto *game = qobject_cast<KivGameItemWidget *>(button))
            result.push_back(game);
    }
    return result;
}

int KivGamesWidget::positionOf(int gameId) const
{
    for (size_t i = 0; i < m_games.size(); ++i) {
        if (m_games[i].info.gameId == gameId)
            return int(i);
    }
    return -1;
}

void KivGamesWidget::setEntryHidden(int gameId, bool hidden)
{
    const int position = positionOf(gameId);
    if (position >= 0)
        m_games[size_t(position)].hidden = hidden;
}

void KivGamesWidget::removeButton(int row, int count)
{
    QLayoutItem *item = m_gamesRow->itemAt(row);
    if (!item) {
        spdlog::error("GamesWidget: item at {}/{} get 0", row, count);
        return;
    }
    auto *button = qobject_cast<KivGameItemWidget *>(item->widget());
    if (!button) {
        if (!item->widget())
            spdlog::error("GamesWidget: widget at {}/{} get 0", row, count);
        return;
    }
    m_group->removeButton(button);
    delete m_gamesRow->takeAt(row);
    delete button;
}

void KivGamesWidget::updateTopGames(std::vector<GameItemInfo> games)
{
    const size_t earlierCount = m_games.size();
    m_games.clear();
    std::unordered_set<int> ids;
    for (const GameItemInfo &game : games) {
        m_games.push_back({game, false});
        ids.insert(game.gameId);
    }

    const int count = m_gamesRow->count();
    int cursor = 0;
    for (int step = 0; step < count; ++step) {
        QLayoutItem *item = m_gamesRow->itemAt(cursor);
        if (!item) {
            spdlog::error("GamesWidget: item at {}/{} get 0", step, count);
            continue;
        }
        if (!item->widget()) {
            spdlog::error("GamesWidget: widget at {}/{} get 0", step, count);
            ++cursor;
            continue;
        }
        auto *button = qobject_cast<KivGameItemWidget *>(item->widget());
        if (button && ids.count(button->gameId()) == 0) {
            removeButton(cursor, count);
            continue;
        }
        if (button) {
            button->setGameHidden(false);
            button->show();
        }
        ++cursor;
    }

    for (size_t j = 0; j < m_games.size(); ++j) {
        const GameItemInfo &info = m_games[j].info;
        if (m_group->button(info.gameId))
            continue;
        auto *button = new KivGameItemWidget(info, nullptr, {});
        connect(button, &QPushButton::clicked, this,
                [this, id = info.gameId] { m_viewModel->openGame(id); });
        m_group->addButton(button, info.gameId);
        button->setGameName(info.name);
        button->setFixedHeight(kButtonHeight);
        m_gamesRow->insertWidget(int(j), button, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // Shown now, not on the layout's next turn, so that it can become current below.
        button->show();
    }

    const int current = lastGameId();
    if (current != m_group->checkedId())
        setCurrentGame(current);

    if (const auto sql = ModelProvider::getModel<SqlModel>()) {
        const QStringList hidden =
            sql->getHiddenGameIds().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &id : hidden) {
            bool ok = false;
            const int gameId = id.toInt(&ok);
            if (ok)
                hideGame(gameId);
        }
    }

    m_moreButton->setFixedHeight(kButtonHeight);
    m_gamesRow->removeWidget(m_moreButton);
    m_gamesRow->addWidget(m_moreButton, 0, Qt::AlignLeft | Qt::AlignVCenter);

    if (earlierCount > 1 && m_gamesRow->count() > 1 && m_games.size() > 1) {
        for (size_t j = 0; j < m_games.size(); ++j) {
            KivGameItemWidget *button = buttonOf(m_games[j].info.gameId);
            if (!button)
                continue;
            m_gamesRow->removeWidget(button);
            m_gamesRow->insertWidget(int(j), button);
        }
    }
    m_viewModel->scheduleRelayout();
}

void KivGamesWidget::relayoutGames()
{
    if (!m_scrollArea->widget())
        return;
    const int available = width() - (m_upButton ? m_upButton->width() : 0) - kReservedWidth;

    std::vector<std::pair<KivGameItemWidget *, int>> fitting;
    int sum = 0;
    for (int row = 0; row < m_gamesRow->count(); ++row) {
        QLayoutItem *item = m_gamesRow->itemAt(row);
        auto *button = item ? qobject_cast<KivGameItemWidget *>(item->widget()) : nullptr;
        if (!button || button->isGameHidden())
            continue;
        const int slot = button->widthHint() + kSlotSpacing;
        fitting.emplace_back(button, slot);
        sum += slot;
    }

    const int current = lastGameId();
    m_lastVisibleIndex = -1;
    const bool overflow = available < sum;
    int need = overflow ? sum + kMoreButtonSlot : sum;
    bool currentOverflowed = false;
    for (auto slot = fitting.rbegin(); slot != fitting.rend(); ++slot) {
        KivGameItemWidget *button = slot->first;
        const bool isCurrent = button->gameId() == current;
        const bool fits = need <= available;
        need -= slot->second;
        if (!fits) {
            button->hide();
            currentOverflowed = currentOverflowed || isCurrent;
            continue;
        }
        // The rightmost button that fits ends the visible part of the list, once and for all.
        if (m_lastVisibleIndex < 0)
            m_lastVisibleIndex = positionOf(button->gameId());
        button->show();
        button->applyCheckedStyle(isCurrent);
    }

    if (overflow) {
        m_moreButton->show();
        if (currentOverflowed) {
            m_moreButton->setSelectedGameId(current);
            m_moreButton->setSelected(true);
        } else {
            m_moreButton->setSelected(false);
        }
    } else {
        m_moreButton->setSelected(false);
        m_moreButton->hide();
    }
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigCorrectPosition();
}

void KivGamesWidget::showMoreGames()
{
    std::vector<GameItemInfo> overflowing;
    for (size_t j = size_t(m_lastVisibleIndex + 1); j < m_games.size(); ++j) {
        if (!m_games[j].hidden)
            overflowing.push_back(m_games[j].info);
    }
    if (overflowing.empty())
        return;
    const QRect area(m_moreButton->mapToGlobal(QPoint(0, 0)), m_moreButton->size());
    m_moreButton->showGamesMenu(
        QPoint(area.right() - kMenuLeftOfButtonRight, area.bottom() + kMenuBelowButton),
        lastGameId(), overflowing);
}

void KivGamesWidget::selectTailGame(int gameId)
{
    if (!m_viewModel)
        return;
    m_moreButton->setSelectedGameId(gameId);
    m_moreButton->setSelected(true);
    m_viewModel->openGame(gameId);
    if (const auto store = repository())
        store->setLastGameId(gameId);
    for (KivGameItemWidget *button : buttons())
        button->applyCheckedStyle(false);
}

void KivGamesWidget::setCurrentGame(int gameId)
{
    if (!m_moreButton)
        return;
    const std::vector<KivGameItemWidget *> all = buttons();
    for (KivGameItemWidget *button : all) {
        if (button->isVisibleTo(this))
            button->applyCheckedStyle(false);
    }
    KivGameItemWidget *button = buttonOf(gameId);
    if (!button && !all.empty()) {
        button = all.front();
        if (const auto store = repository())
            store->setLastGameId(button->gameId());
    }
    if (!button || !button->isVisibleTo(this))
        return;
    const QSignalBlocker blocker(button);
    button->click();
    button->applyCheckedStyle(true);
    m_moreButton->setSelected(false);
}

bool KivGamesWidget::hideGame(int gameId)
{
    KivGameItemWidget *button = buttonOf(gameId);
    if (!button)
        return false;
    button->hide();
    button->setGameHidden(true);
    if (gameId == lastGameId()) {
        for (KivGameItemWidget *other : buttons()) {
            if (!other->isGameHidden()) {
                other->click();
                break;
            }
        }
    }
    setEntryHidden(gameId, true);
    return true;
}

bool KivGamesWidget::showGame(int gameId)
{
    KivGameItemWidget *button = buttonOf(gameId);
    if (!button)
        return false;
    button->show();
    button->setGameHidden(false);
    button->click();
    setEntryHidden(gameId, false);
    return true;
}

void KivGamesWidget::changeHeightAnimation(bool isUp)
{
    spdlog::info("changeHeightAnimation isUp:{}", isUp);
    const int start = isUp ? kExpandedHeight : 0;
    const int end = isUp ? 0 : kExpandedHeight;
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto games = library();
    if ((isUp || (session && session->isLogin())) && height() == end) {
        if (games)
            emit games->sigRolledUp(isUp);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(scene::SceneTimings::current().rollMs);
    animation->setStartValue(start);
    animation->setEndValue(end);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, end, isUp](const QVariant &value) {
        setFixedHeight(value.toInt());
        if (value.toInt() == end && isUp) {
            if (const auto model = library())
                emit model->sigSwitchTitleDockStatus(true);
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    if (games)
        games->setRolledUp(isUp);
}

void KivGamesWidget::fadeGames(bool out)
{
    if (!isVisible())
        return;
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(out ? 0 : 1);
    setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setDuration(scene::SceneTimings::current().rollMs);
    animation->setStartValue(out ? 1.0 : 0.0);
    animation->setEndValue(out ? 0.0 : 1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void KivGamesWidget::onUpButtonClicked()
{
    spdlog::info("m_upButton clicked");
    const auto games = library();
    if (games)
        emit games->sigRolledUp(true);
    changeHeightAnimation(true);
    fadeGames(true);
    if (height() == 0) {
        spdlog::info("current height is 0 return");
        return;
    }
    if (games)
        emit games->sigBeginRolledUpAnimate(true);
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigShowOrHideReservationTips(false);
}

void KivGamesWidget::rollUp()
{
    spdlog::info("KivGamesWidget rollUp");
    if (m_upButton)
        m_upButton->animateClick(scene::SceneTimings::current().rollUpClickMs);
}

void KivGamesWidget::rollDown(bool)
{
    changeHeightAnimation(false);
    fadeGames(false);
    if (const auto games = library())
        emit games->sigBeginRolledUpAnimate(false);
}

void KivGamesWidget::clearGames()
{
    m_games.clear();
    m_moreButton->hide();
    const int count = m_gamesRow->count();
    for (int row = count - 1; row >= 0; --row)
        removeButton(row, count);
    relayoutGames();
}

void KivGamesWidget::setStripWidth(int width)
{
    if (width == this->width())
        return;
    setFixedWidth(width);
    m_viewModel->scheduleRelayout();
}

void KivGamesWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(scene::SceneTimings::current().correctPositionMs, this, [] {
        if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
            emit notifications->sigCorrectPosition();
    });
}

void KivGamesWidget::onGetTipsPosition(QWidget *page, int gameId)
{
    QPoint point = kNoEntryTip;
    KivGameItemWidget *button = buttonOf(gameId);
    QWidget *frame = page ? page : getMainWindow();
    if (button && frame) {
        point = frame->mapFromGlobal(
            button->mapToGlobal(QPoint(0, button->height() + kTipBelowEntry)));
    }
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigBuildTips(point, gameId);
}
