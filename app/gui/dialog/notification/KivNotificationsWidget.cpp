/*
 * Keeps a scrolling column of message cards in step with the notification model's cache. The view
 * model listens to the model's signals and the scroll bar, and tells the widget through the
 * Delegate interface which cards to put at either end. The layout itself is the record of what is
 * on screen: the ids of its first and last items decide which cached messages are added next. The
 * placeholder shares that layout, so it has to be out of it before ids are read or cards are
 * added, and it returns when the layout is empty. The widget also carries out the game switches
 * that pushes ask for.
 */
#include "KivNotificationsWidget.h"

#include "KivLottieLabel.h"
#include "KivMainViewManager.h"
#include "KivMessageDigest.h"
#include "KivSpecialWidget.h"
#include "LayoutUtil.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QDebug>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The bound for a list without cards: any smaller id counts as older, so
// appendOlderThan(kNoLastId) goes through the cache from its newest message.
constexpr int kNoLastId = std::numeric_limits<int>::max();
constexpr int kNoFirstId = -1;
constexpr int kListScene = 1;

// A notification names the scenes it belongs to and gets a card here when 1 is among them. One
// with show_scene {1, 2} passes; one with {2} or an empty list doesn't.
bool inList(const CommonDataType::Notification &notification)
{
    const auto &scenes = notification.show_scene;
    return std::find(scenes.begin(), scenes.end(), kListScene) != scenes.end();
}

} // namespace

// ---- view model ----

KivNotificationsWidgetViewModel::KivNotificationsWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

// To be called once: a second call would connect the signals again and run each handler twice. The
// first fill uses the cache alone. m_stopped stays true until the model reports messages, so
// scrolling asks for no further page before that.
void KivNotificationsWidgetViewModel::setUp(QScrollBar *scrollBar)
{
    m_scrollBar = scrollBar;
    m_delegate->hideSpecialWidget();
    appendOlderThan(kNoLastId);
    // Cached messages may all fail the scene filter, so the layout, not the cache, decides whether
    // the placeholder is needed.
    m_delegate->showSpecialWidgetIfEmpty();

    connect(scrollBar, &QScrollBar::valueChanged, this,
            &KivNotificationsWidgetViewModel::onSlideToBottom);
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        connect(notifications.get(), &NotificationsModel::sigMessageDigest, this,
                &KivNotificationsWidgetViewModel::onMessageDigestArrived);
        connect(notifications.get(), &NotificationsModel::sigEmptyOnDigestMessage, this,
                &KivNotificationsWidgetViewModel::onEmptyMessage);
        connect(notifications.get(), &NotificationsModel::sigFailedOnDigestMessage, this,
                &KivNotificationsWidgetViewModel::onFailedOnDigestMessage);
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                &KivNotificationsWidgetViewModel::clearUserData);
}

void KivNotificationsWidgetViewModel::appendOlderThan(int id)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    if (!notifications)
        return;
    const NotificationGroup older = notifications->getOlderNotifications(id);
    // Messages of other scenes are skipped but stay in the cache. With 9, 8, 7 cached and 7 not
    // meant for the list, the last card is 8, so the next call meets 7 again and skips it again.
    for (const auto &entry : older.notifications) {
        if (inList(entry.second))
            m_delegate->appendDigest(entry.second);
    }
}

void KivNotificationsWidgetViewModel::onSlideToBottom(int val)
{
    // valueChanged reports each scroll position; the one equal to the current maximum is the end
    // of the list. The null check covers a scroll bar that was destroyed before this object.
    if (m_stopped || !m_scrollBar || val != m_scrollBar->maximum())
        return;
    // The animation runs until the model answers: the handlers for arrived, empty and failed
    // requests each switch it off.
    m_delegate->setLoading(true);
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        notifications->loadMoreNotifications();
}

void KivNotificationsWidgetViewModel::onMessageDigestArrived()
{
    // Lifts the stop set by onEmptyMessage, so the end of the list may ask for pages again.
    m_stopped = false;
    m_delegate->setLoading(false);
    // The placeholder has to leave first, or firstMessageId() and lastMessageId() would read it in
    // place of a card.
    m_delegate->hideSpecialWidget();

    const int first = m_delegate->firstMessageId();
    qDebug() << "till: " << first;
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        // The group runs from the newest down: walked backwards, the newest ends on top.
        const auto newer = notifications->getNewerNotifications(first).notifications;
        // With 9, 8, 7 on screen and 11, 10 newly cached, 10 goes to the top first and 11 above
        // it, which gives 11, 10, 9, 8, 7.
        for (auto it = newer.rbegin(); it != newer.rend(); ++it) {
            if (inList(it->second))
                m_delegate->prependDigest(it->second);
        }
    }
    // Read after the newer cards are in. If the list was empty before, this is now the id of the
    // lowest card just inserted, so the older pass doesn't add the same messages twice.
    const int last = m_delegate->lastMessageId();
    qDebug() << "from: " << last;
    appendOlderThan(last);
    m_delegate->showSpecialWidgetIfEmpty();
}

void KivNotificationsWidgetViewModel::onEmptyMessage(bool needClear)
{
    // From here on the end of the list asks for nothing, until onMessageDigestArrived clears the
    // flag.
    m_stopped = true;
    m_delegate->setLoading(false);
    // With needClear the cards give way to the placeholder; otherwise they stay and just the
    // placeholder's state changes.
    if (needClear)
        m_delegate->showEmptyList();
    else
        m_delegate->setSpecialState(0);
}

void KivNotificationsWidgetViewModel::clearUserData()
{
    // The cache is emptied along with the cards; otherwise the next fill would bring the former
    // user's messages back.
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        notifications->clearUserData();
    m_delegate->showEmptyList();
}

// m_stopped is left as it was, so scrolling away and back to the end asks for the page again.
void KivNotificationsWidgetViewModel::onFailedOnDigestMessage()
{
    m_delegate->setLoading(false);
}

// ---- widget ----

KivNotificationsWidget::KivNotificationsWidget(QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<KivNotificationsWidgetViewModel>(this))
{
    setFixedSize(638, 496);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget();
    layout->addWidget(m_stack, 0, Qt::AlignTop);
    auto *page = new QWidget();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(page);

    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("scrollAreaContentWidget"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    content->setStyleSheet(QStringLiteral("background-color:#242529;"));
    m_listLayout = new QVBoxLayout(content);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_listLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_scrollArea = new QScrollArea();
    m_scrollArea->setObjectName(QStringLiteral("notificationScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No bar for a list without cards; appendDigest and prependDigest change the policy to
    // as-needed.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The list's dark panel runs under the cards and behind a dark scroll bar, not Qt's light
    // defaults.
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QAbstractScrollArea#notificationScrollArea{border: none; background: #242529;}"
        "#notificationScrollArea QScrollBar:vertical{background: transparent; width: 6px;"
        " margin: 0px;}"
        "#notificationScrollArea QScrollBar::handle:vertical{background: rgba(255, 255, 255, 24%);"
        " border-radius: 3px; min-height: 24px;}"
        "#notificationScrollArea QScrollBar::handle:vertical:hover{background: rgba(255, 255, 255,"
        " 40%);}"
        "#notificationScrollArea QScrollBar::add-line:vertical, #notificationScrollArea"
        " QScrollBar::sub-line:vertical{height: 0px;}"
        "#notificationScrollArea QScrollBar::add-page:vertical, #notificationScrollArea"
        " QScrollBar::sub-page:vertical{background: transparent;}"));
    m_scrollArea->setWidget(content);
    pageLayout->addWidget(m_scrollArea);

    m_loading = new KivLottieLabel(QSize(24, 24));
    m_loading->setFixedSize(40, 40);
    m_loading->setContentsMargins(8, 8, 8, 8);
    m_loading->setScaledContents(true);
    m_loading->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
    m_loading->hide();
    m_loading->stop();
    pageLayout->addWidget(m_loading, 0, Qt::AlignHCenter | Qt::AlignBottom);

    m_specialWidget = new KivSpecialWidget();
    m_listLayout->addWidget(m_specialWidget);
    // Has to follow the creation of the layout, scroll area and placeholder: setUp calls back into
    // this widget at once to take the placeholder out and add cards.
    m_viewModel->setUp(m_scrollArea->verticalScrollBar());

    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigSwitchGameFromPush, this,
                &KivNotificationsWidget::onDownloadMessageSelected);
}

// A placeholder still in the list is a child of the content widget and goes with it, so deleting
// it here is limited to the parentless case.
KivNotificationsWidget::~KivNotificationsWidget()
{
    if (m_specialWidget && !m_specialWidget->parent())
        delete m_specialWidget.data();
    qDebug() << "~KivNotificationsWidget";
}

bool KivNotificationsWidget::placeholderInList() const
{
    return m_specialWidget && m_listLayout->indexOf(m_specialWidget) >= 0;
}

// The index has to be valid, as itemAt() returns null outside the layout. The id is read from the
// widget's dynamic property MSG_ID; a widget without that property gives 0.
int KivNotificationsWidget::idOfItem(int index) const
{
    const QWidget *widget = m_listLayout->itemAt(index)->widget();
    const int id = widget ? widget->property("MSG_ID").toInt() : 0;
    qDebug() << (widget ? widget->objectName() : QString()) << id;
    return id;
}

void KivNotificationsWidget::appendDigest(CommonDataType::Notification notification)
{
    // The card is created without a parent; addWidget makes it a child of the content widget,
    // which then owns it.
    m_listLayout->addWidget(new KivMessageDigest(std::move(notification)));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void KivNotificationsWidget::prependDigest(CommonDataType::Notification notification)
{
    m_listLayout->insertWidget(0, new KivMessageDigest(std::move(notification)));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Meaningful as a message id while the placeholder is out of the layout, since any last item is
// asked for its id.
int KivNotificationsWidget::lastMessageId()
{
    const int count = m_listLayout->count();
    return count == 0 ? kNoLastId : idOfItem(count - 1);
}

int KivNotificationsWidget::firstMessageId()
{
    return m_listLayout->count() == 0 ? kNoFirstId : idOfItem(0);
}

void KivNotificationsWidget::showEmptyList()
{
    // The placeholder is the sole item here, so a change of state is enough and nothing has to be
    // rebuilt.
    if (placeholderInList() && m_listLayout->count() < 2) {
        m_specialWidget->setState(KivSpecialWidget::Empty);
        return;
    }
    // The placeholder outlives the cards.
    hideSpecialWidget();
    Util::clearLayout(m_listLayout);
    showSpecialWidgetIfEmpty();
    m_specialWidget->setState(KivSpecialWidget::Empty);
}

void KivNotificationsWidget::hideSpecialWidget()
{
    if (!placeholderInList())
        return;
    m_specialWidget->hide();
    m_listLayout->removeWidget(m_specialWidget);
    // removeWidget() takes the widget out of the layout but leaves its parent. Clearing the parent
    // detaches it from the content widget, and the destructor relies on this to know that it has
    // to delete the placeholder itself.
    m_specialWidget->setParent(nullptr);
}

void KivNotificationsWidget::showSpecialWidgetIfEmpty()
{
    if (m_listLayout->count() != 0)
        return;
    // Adding it to the layout gives it the content widget as parent again, and show() undoes the
    // explicit hide() from hideSpecialWidget.
    m_listLayout->addWidget(m_specialWidget);
    m_specialWidget->show();
}

void KivNotificationsWidget::setSpecialState(int state)
{
    m_specialWidget->setState(state);
    if (m_listLayout->count() == 0)
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void KivNotificationsWidget::setLoading(bool on)
{
    if (on) {
        m_loading->show();
        m_loading->start();
    } else {
        m_loading->hide();
        m_loading->stop();
    }
}

void KivNotificationsWidget::onDownloadMessageSelected(int msgId)
{
    // The window is restored before the other checks, so a push for the game already on display
    // still brings a minimized window back.
    MainWindow *main = getMainWindow();
    if (main && main->isMinimized())
        main->restoreAndActivate();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (repository && msgId == repository->lastGameId())
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    // A positive result is the main game of the group that msgId belongs to. If 12 belongs to main
    // game 10, the page switches to 10 and the signal then names 12 as its branch; with a result
    // of 0 the switch goes straight to 12.
    const int mainId = games->getAppGroupMainAppId(msgId);
    if (mainId > 0) {
        games->switchGame(mainId);
        emit games->sigGameBranchSwitched(mainId, msgId, false);
    } else {
        games->switchGame(msgId);
    }
}
