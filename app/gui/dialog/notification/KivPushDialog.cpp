/*
 * Stacks push cards in a frameless window that grows upwards from the bottom of the screen. The
 * view model decides which events deserve a card and calls the add and schedule methods here; each
 * builds a card, wires its signals and passes it to addCard. Adding a card makes the window one
 * step higher and moves it up by that step, and removing one does the reverse, so size and
 * position have to change together. Clicks are turned into signals on the shared models, which
 * other parts of the interface act on.
 */
#include "KivPushDialog.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "FeedbackTokenModel.h"
#include "KivMainViewManager.h"
#include "KivPushDigest.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "UserSessionModel.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kFeedbackReply = 5;
constexpr int kGameMessage = 6;
constexpr int kLocalTip = 101;
// 81 and 1 are the two ids of one title.
constexpr int kSecondIdOfGameOne = 81;

// For these types a click on the card leads to a game. A card of another type, such as 3, just
// disappears when clicked.
bool isRuleWithGame(int ruleType)
{
    return ruleType == 1 || ruleType == 2 || ruleType == 4 || ruleType == 5;
}

// Shows the game's page, restoring a hidden game first.
void switchToGame(int gameId)
{
    // The switch itself happens elsewhere: the notification list connects its
    // onDownloadMessageSelected to sigSwitchGameFromPush.
    const auto sql = ModelProvider::getModel<SqlModel>();
    if (sql && sql->isHiddenGame(QString::number(gameId))) {
        if (const auto quick = ModelProvider::getModel<QuickModel>())
            quick->restoreHiddenGame(gameId);
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigSwitchGameFromPush(gameId);
}

} // namespace

KivPushDialog::KivPushDialog(QWidget *parent)
    : QDialog(parent)
    , m_viewModel(std::make_shared<KivPushDialogViewModel>(this))
    , m_cards(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pushDialogWidget"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint
                   | Qt::WindowStaysOnBottomHint);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(0);
    m_cards->setAlignment(Qt::AlignTop);
    setFixedSize(kWidth, 0);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() and bottom() name the last pixel inside, hence the + 1. An available area
        // of 1920 x 1040 at the origin gives x = 1919 + 1 - 460 = 1460 and y = 1040, so the still
        // empty window starts just below the area.
        move(area.right() + 1 - kWidth, area.bottom() + 1);
        connect(screen, &QScreen::availableGeometryChanged, this, &KivPushDialog::onResized);
    }
    raise();
    m_viewModel->setup();
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), &UserSessionModel::sigPassiveLogout, this,
                &KivPushDialog::onPassiveLogout);
    }
}

KivPushDialog::~KivPushDialog()
{
    qDebug() << "~KivPushDialog";
}

QList<KivPushDigest *> KivPushDialog::cards() const
{
    QList<KivPushDigest *> list;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto *card = qobject_cast<KivPushDigest *>(m_cards->itemAt(i)->widget()))
            list.append(card);
    }
    return list;
}

void KivPushDialog::showIfHidden()
{
    if (!isVisible())
        show();
}

void KivPushDialog::addCard(KivPushDigest *card)
{
    // Height and position change by the same step. With the window at y = 1040 and height 0, the
    // first card gives height 125 and y = 915, and the second gives 250 and 790.
    setFixedSize(kWidth, height() + kCardStep);
    m_cards->addWidget(card);
    move(x(), y() - kCardStep);
    connect(card, &KivPushDigest::onClose, this, &KivPushDialog::onRemoveItem);
    // Cards are appended, so index 0 is the oldest. A fourth card raises the height to 500 for a
    // moment, and removing the oldest brings it back to 375. The cast holds because addCard alone
    // fills this layout, and with cards only.
    while (m_cards->count() > kMaxCards) {
        auto *oldest = qobject_cast<KivPushDigest *>(m_cards->itemAt(0)->widget());
        disconnect(oldest, nullptr, this, nullptr);
        removeCard(oldest);
    }
    raise();
}

void KivPushDialog::removeCard(KivPushDigest *card)
{
    const int index = m_cards->indexOf(card);
    // A card that has already left the layout must not shrink and move the window a second time.
    if (index < 0)
        return;
    // Deleting the layout item leaves the widget alive. The card is released with deleteLater()
    // because this often runs inside a signal the card is still emitting.
    delete m_cards->takeAt(index);
    card->hide();
    card->deleteLater();
    move(x(), y() + kCardStep);
    // Three cards shrink as 375, 250, 125 and then 1, since the height is kept at 1 or more.
    setFixedSize(kWidth, height() > kCardStep ? height() - kCardStep : 1);
}

// Works on the card that sent the signal, so a direct call, which has no sender, does nothing.
void KivPushDialog::onRemoveItem()
{
    if (auto *card = qobject_cast<KivPushDigest *>(sender())) {
        disconnect(card, nullptr, this, nullptr);
        removeCard(card);
    }
}

void KivPushDialog::addGameDigest(int gameId)
{
    auto *card = new KivPushDigest(gameId);
    connect(card, &KivPushDigest::clicked, this, &KivPushDialog::onGameDigestClick);
    // Connected after onGameDigestClick on purpose of order: Qt runs slots in the order they were
    // connected, and onRemoveItem cuts the card's connections to this dialog, so a handler
    // connected later would miss the click.
    connect(card, &KivPushDigest::clicked, this, &KivPushDialog::onRemoveItem);
    connect(card, &KivPushDigest::sigTimerOut, this, &KivPushDialog::onRemoveItem);
    addCard(card);
    showIfHidden();
}

void KivPushDialog::addRuleDigest(CommonDataType::PushRule rule)
{
    auto *card = new KivPushDigest(rule);
    if (isRuleWithGame(rule.rule_type)) {
        // The rule is captured by value because the click comes long after this method has
        // returned.
        connect(card, &KivPushDigest::newRulesPushClicked, this, [rule](int appId) {
            switchToGame(appId);
            if (const auto behavior = ModelProvider::getModel<BehaviorModel>()) {
                behavior->ruleMsgDeskClick(rule.id);
                behavior->myGameViewFromRuleMsgDesk(appId, rule.id);
            }
            if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
                notifications->addRuleMessage(appId, rule.id);
        });
    }
    connect(card, &KivPushDigest::clicked, this, &KivPushDialog::onRemoveItem);
    connect(card, &KivPushDigest::sigTimerOut, this, &KivPushDialog::onRemoveItem);
    addCard(card);
    if (!isVisible()) {
        show();
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->ruleMsgDeskView(rule.id);
    }
}

void KivPushDialog::scheduleMessageDigest(int index, CommonDataType::Notification notification)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || !repository->showPush())
        return;
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->deskMsgView(notification.origin_msg_id);
    // Index 0 appears at once, 1 after 300 ms and 2 after 600 ms with the default step. Passing
    // this as context drops the timer if the dialog is destroyed first.
    QTimer::singleShot(index * m_scheduleStepMs, this,
                       [this, notification, signIn = m_viewModel->signIn()] {
                           if (signIn != m_viewModel->signIn())
                               return; // scheduled before a sign-out
                           auto *card = new KivPushDigest(notification);
                           connect(card, &KivPushDigest::notificationClicked, this,
                                   &KivPushDialog::onMessageDigestClick);
                           connect(card, &KivPushDigest::clicked, this,
                                   &KivPushDialog::onRemoveItem);
                           connect(card, &KivPushDigest::sigTimerOut, this,
                                   &KivPushDialog::onRemoveItem);
                           addCard(card);
                           showIfHidden();
                       });
}

void KivPushDialog::clearDigests()
{
    // Has to change before any pending timer fires: scheduled cards compare the value they
    // captured with the current one and give up when the two differ.
    m_viewModel->nextSignIn();
    hide();
    for (int i = m_cards->count() - 1; i >= 0; --i) {
        QLayoutItem *item = m_cards->takeAt(i);
        if (QWidget *card = item->widget()) {
            card->hide();
            card->deleteLater();
        }
        delete item;
        // Undoes one step of addCard for each card, so an empty pop-up ends where it began and is
        // ready for the next card.
        move(x(), y() + kCardStep);
        setFixedSize(kWidth, std::max(1, height() - kCardStep));
    }
}

// relateType selects the action: 5 opens the feedback list, 6 switches to the game appId, 101 just
// restores the main window, and other values open the message's detail page. msgID identifies the
// message in signals and in the address, while dataID goes to the behavior reports. The click is
// reported in each case.
void KivPushDialog::onMessageDigestClick(int msgID, int relateType, int appId, int dataID)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    if (relateType == kFeedbackReply) {
        if (const auto feedback = ModelProvider::getModel<FeedbackTokenModel>())
            feedback->gotoFeedbacklist();
        if (notifications)
            emit notifications->sigPushDetail(msgID);
    } else if (relateType == kGameMessage) {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigSwitchGameFromPush(appId);
    } else if (relateType == kLocalTip) {
        if (MainWindow *main = getMainWindow())
            main->restoreAndActivate();
    } else {
        if (notifications) {
            emit notifications->sigPushDetail(msgID);
            // arg() puts the message id in place of the lowest-numbered % marker of the configured
            // address.
            const QString url = QString::fromStdString(AppEnvironment::instance().platformMessageUrl())
                                    .arg(msgID);
            emit notifications->sigGotoMessageDetail(appId, url);
        }
        if (behavior)
            behavior->msgDetailShow(true, dataID);
    }
    if (behavior)
        behavior->deskMsgClick(dataID);
}

void KivPushDialog::onGameDigestClick(int id)
{
    // The id is mapped on this path alone; rule cards and onJumpToGamePage pass theirs on
    // unchanged.
    switchToGame(id == kSecondIdOfGameOne ? 1 : id);
}

void KivPushDialog::onJumpToGamePage(int gameId)
{
    switchToGame(gameId);
}

void KivPushDialog::onPassiveLogout()
{
    // The cards stay in the layout and the sign-in value doesn't change, so scheduled cards still
    // arrive, and the next one shows the pop-up again with the cards that remain.
    reject();
}

void KivPushDialog::onResized()
{
    update();
}
