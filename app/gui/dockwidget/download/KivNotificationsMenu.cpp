/*
 * Builds the two-tab message panel and keeps its tabs, pages and unread badges in step. A click on
 * a tab goes through selectTab(), which switches the page, records the tab and marks it read;
 * showMenu() takes the same path by clicking the platform tab itself. Tab and page share one
 * index, 0 for platform and 1 for interactive. The notification model's signals show, hide or
 * redirect the panel, and the last reported network status decides whether a message or the
 * message centre may open.
 */
#include "KivNotificationsMenu.h"

#include "ControlStyle.h"
#include "DownloadMenuResources.h"
#include "KivLabels.h"
#include "KivMainViewManager.h"
#include "KivMessageInteractiveWidget.h"
#include "KivNotificationsWidget.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "NotificationsModel.h"
#include "svgbutton/TitleDockButtons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The notification model's group of the interactive messages.
constexpr int kInteractiveGroup = 2;
// NotificationsModel::sigJumpByDialog's kind for the message centre.
constexpr int kMessageCentre = 2;

// Wraps a page in a frame with rounded lower corners. The caller's border text is placed inside
// the rule ahead of the background, so it must be empty or end with a semicolon.
QWidget *newPageContainer(const QString &name, const QString &border, QWidget *page)
{
    auto *container = new QWidget;
    container->setObjectName(name);
    // Makes a plain QWidget paint the background and border given by its style sheet.
    container->setAttribute(Qt::WA_StyledBackground);
    container->setStyleSheet(QStringLiteral("#%1{%2background:transparent;"
                                            "border-bottom-left-radius:4px;"
                                            "border-bottom-right-radius:4px;}")
                                 .arg(name, border));
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(1, 0, 4, 1);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(page);
    return container;
}

// The control's tab holds about four CJK characters (64 px of text): a longer text widens it, and
// the menu's dark header shows through it.
void fitTab(KivNotificationBarButton *tab)
{
    tab->setStyleSheet(
        QStringLiteral("#notificationBarButtonStyle{background:transparent;border:none;}"));
    QLabel *text = tab->textLabel();
    // A text 100 px wide wants 100 + 8 + 22 = 130 px. If its parent is narrower, the parent
    // becomes 130 px and the tab 146 px; otherwise both keep their widths, so a tab is never
    // narrowed.
    const int wanted = text->fontMetrics().horizontalAdvance(text->text()) + 8 + 22;
    if (wanted <= text->parentWidget()->width())
        return;
    text->parentWidget()->setFixedWidth(wanted);
    tab->setFixedWidth(wanted + 16);
}

} // namespace

void KivNotificationsMenuViewModel::markNotificationReadStatus(int type)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    notifications->decreaseUnreadCount(type);
    // The reply handler holds the model weakly, so a pending request does not keep it alive, and a
    // reply that comes after its end is dropped.
    std::weak_ptr<NotificationsModel> model = notifications;
    // The result is not looked at: listeners are told to refresh after a failed request too.
    notifications->getUnreadRequest([model](ModelResult, auto) {
        if (const auto live = model.lock())
            emit live->sigUpdateNotification();
    });
}

KivNotificationsMenu::KivNotificationsMenu(QWidget *parent)
    : KivDialog(parent, 0, 0, QMargins(16, 0, 16, 0), Qt::AlignLeft)
    , m_viewModel(std::make_shared<KivNotificationsMenuViewModel>())
{
    initDownloadMenuResources();
    setFixedSize(740, 650);
    // The header built below has its own close button, which goes through hideMenu() and so clears
    // the badge as well.
    closeButton()->hide();

    QWidget *header = buildHeader();
    setTopWidget(48, header);
    contentLayout()->addWidget(header);
    contentLayout()->setAlignment(Qt::AlignTop);
    contentLayout()->addWidget(buildBody());
    connectModels();
}

KivNotificationsMenu::~KivNotificationsMenu() = default;

QWidget *KivNotificationsMenu::buildHeader()
{
    auto *header = new QWidget;
    header->setFixedHeight(48);
    auto *line = new QWidget(header);
    line->setObjectName(QStringLiteral("bottomLineWidget"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("#bottomLineWidget{background:#464649;}"));
    line->setGeometry(0, header->height() - 1, width() - 100, 1);
    line->show();

    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(24, 0, 16, 0);
    layout->setAlignment(Qt::AlignLeft);
    layout->setSpacing(0);
    m_platformTab = new KivNotificationBarButton(header);
    m_platformTab->setText(kivTr("notification-platform"));
    m_platformTab->setCheckable(true);
    // Only the look is set here. The button becomes checked with the click made in showMenu().
    m_platformTab->setSelected(true);
    fitTab(m_platformTab);
    layout->addWidget(m_platformTab, 0, Qt::AlignLeft);
    layout->addSpacing(32);
    m_interactiveTab = new KivNotificationBarButton(header);
    m_interactiveTab->setText(kivTr("notification-interactive"));
    m_interactiveTab->setCheckable(true);
    fitTab(m_interactiveTab);
    QSizePolicy keep = m_interactiveTab->sizePolicy();
    // The tab keeps its place in the header even while it is hidden.
    keep.setRetainSizeWhenHidden(true);
    m_interactiveTab->setSizePolicy(keep);
    layout->addWidget(m_interactiveTab, 0, Qt::AlignLeft);
    layout->addStretch();
    m_closeButton = new QPushButton(header);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setFixedSize(24, 24);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    // In a QDialog, Enter presses a default or auto-default button; with both off it does not
    // close the menu through this one.
    m_closeButton->setDefault(false);
    m_closeButton->setAutoDefault(false);
    layout->addWidget(m_closeButton, 0, Qt::AlignRight);

    m_tabs = new QButtonGroup(this);
    m_tabs->addButton(m_platformTab);
    m_tabs->addButton(m_interactiveTab);
    // In an exclusive group the clicked tab is checked and the other unchecked before clicked() is
    // emitted, so selectTab() can read both states.
    m_tabs->setExclusive(true);
    connect(m_platformTab, &QPushButton::clicked, this, [this] { selectTab(0); });
    connect(m_interactiveTab, &QPushButton::clicked, this, [this] { selectTab(1); });
    connect(m_closeButton, &QPushButton::clicked, this, &KivNotificationsMenu::hideMenu);
    return header;
}

QWidget *KivNotificationsMenu::buildBody()
{
    auto *body = new QWidget;
    m_pages = new QStackedLayout(body);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    m_platformPage = new KivNotificationsWidget;
    m_interactivePage = new KivMessageInteractiveWidget;
    // The order of the two addWidget() calls fixes the page indexes that selectTab() uses.
    m_pages->addWidget(
        newPageContainer(QStringLiteral("firstContainerWidget"), QString(), m_platformPage));
    m_pages->addWidget(newPageContainer(QStringLiteral("secondContainerWidget"),
                                        QStringLiteral("border:1px solid rgba(255,255,255,8%);"),
                                        m_interactivePage));
    m_pages->setCurrentIndex(0);
    return body;
}

void KivNotificationsMenu::connectModels()
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    connect(notifications.get(), &NotificationsModel::sigGotoMessageDetail, this,
            &KivNotificationsMenu::gotoMessageDetail);
    connect(notifications.get(), &NotificationsModel::sigCloseMessageMenuDialog, this,
            &KivNotificationsMenu::onCloseMessageMenuDialog);
    connect(notifications.get(), &NotificationsModel::sigCloseMessageMenuDialogByInteractive, this,
            [this] {
                // hide() and not hideMenu(): the panel only steps aside, so no tab is marked read.
                hide();
                m_hiddenByPage = true;
            });
    connect(notifications.get(), &NotificationsModel::sigCloseDialog, this, [this] {
        // The signal also comes when the panel did not step aside; without this test it would open
        // a panel the player had not opened.
        if (!m_hiddenByPage)
            return;
        show();
        m_hiddenByPage = false;
    });
    connect(notifications.get(), &NotificationsModel::sigJumpToMessageCenter, this,
            &KivNotificationsMenu::onJumpToMessageCenter);
    connect(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigWebNetworkOnline, this,
            [this](int status) { m_webNetworkStatus = status; });
}

void KivNotificationsMenu::showMenu()
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    notifications->reportMessagesViewed();
    // Hides a failure page left from last time and loads the page again, so each opening starts
    // with a fresh try.
    m_interactivePage->onRetryBtnClicked();
    // click() runs selectTab(0) before it returns, also when the tab is already checked. The
    // platform badge is therefore cleared on each opening.
    m_platformTab->click();
    // Shows the model's count without changing it; the badge is cleared once the player opens that
    // tab.
    m_interactiveTab->setUnreadCount(notifications->getUnreadCount(kInteractiveGroup));
    showCentered();
}

void KivNotificationsMenu::selectTab(int tab)
{
    m_platformTab->setSelected(m_platformTab->isChecked());
    m_interactiveTab->setSelected(m_interactiveTab->isChecked());
    m_pages->setCurrentIndex(tab);
    // Set before markCurrentTabRead(), which works on m_currentTab: the tab being opened is
    // marked, not the one being left.
    m_currentTab = tab;
    markCurrentTabRead();
}

void KivNotificationsMenu::markCurrentTabRead()
{
    // For the platform tab only the badge is cleared. The interactive tab also lowers the model's
    // counter and asks for the unread status again.
    if (m_currentTab == 0) {
        m_platformTab->setUnreadCount(0);
        return;
    }
    m_interactiveTab->setUnreadCount(0);
    m_viewModel->markNotificationReadStatus(kInteractiveGroup);
    // Announces the lowered local count at once; a second signal follows when the server's reply
    // arrives.
    emit ModelProvider::getModel<NotificationsModel>()->sigUpdateNotification();
}

void KivNotificationsMenu::hideMenu()
{
    hide();
    markCurrentTabRead();
}

void KivNotificationsMenu::gotoMessageDetail(int gameId, const QString &url)
{
    // 0 stands for online, and it is also the value assumed until the first report.
    if (m_webNetworkStatus != 0) {
        emit ModelProvider::getModel<MiscModel>()->sigNetworkError();
        hideMenu();
        return;
    }
    emit ModelProvider::getModel<NotificationsModel>()->sigJumpByDialog(gameId, url,
                                                                        kMessageCentre);
}

void KivNotificationsMenu::onCloseMessageMenuDialog()
{
    // getMainWindow() may give null, and then only the menu is hidden.
    if (MainWindow *main = getMainWindow(); main && main->isMinimized())
        main->restoreAndActivate();
    hideMenu();
}

void KivNotificationsMenu::onJumpToMessageCenter()
{
    // When offline the request is dropped without a message, unlike gotoMessageDetail(), which
    // raises the network error.
    if (m_webNetworkStatus == 0)
        showMenu();
}
