/*
 * Decides which model events become desktop push cards and hands them to the dialog through its
 * Delegate. Finished downloads and new rules lead to a card directly, while message and
 * reservation signals carry just a count, so the entries are requested first and filtered when the
 * answer comes. Such answers may arrive late: each callback holds a weak pointer and the sign-in
 * value of its request, and is dropped if the object is gone or the user has signed out since.
 * Reservations are also remembered, so that they can be marked read by game later.
 */
#include "KivPushDialogViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "MyNotifications.h"
#include "NotificationsModel.h"
#include "UserSessionModel.h"

#include <algorithm>
#include <array>

namespace {

// Games whose downloads bring no card: the titles with pages of their own and the emulator.
constexpr std::array<int, 6> kNoDownloadCard = {28, 37, 46, 62, 64, 101};
constexpr int kPopUpScene = 2;

// Both conditions are needed: the pop-up flag and scene 2. A flagged message with show_scene {1,
// 2} can appear here and in the notification list; with {1} it stays out of the pop-up.
bool isPopUp(const CommonDataType::Notification &notification)
{
    return notification.need_pop_up
           && std::find(notification.show_scene.begin(), notification.show_scene.end(),
                        kPopUpScene)
                  != notification.show_scene.end();
}

} // namespace

KivPushDialogViewModel::KivPushDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

// To be called once, since repeated connections would produce each card twice.
void KivPushDialogViewModel::setup()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigGameDownloadComplete, this,
                &KivPushDialogViewModel::onGameDownloadPush);
        connect(games.get(), &MyGamesModel::sigNuboAppInstallFinished, this,
                &KivPushDialogViewModel::onNuboGameDownloadPush);
    }
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>()) {
        connect(notifications.get(), &NotificationsModel::sigPushMessageArrived, this,
                &KivPushDialogViewModel::onPushMessageArrived);
        connect(notifications.get(), &NotificationsModel::sigReservationMessage, this,
                &KivPushDialogViewModel::onReservationCheck);
        connect(notifications.get(), &NotificationsModel::sigSetReservationRead, this,
                &KivPushDialogViewModel::onSetReservationRead);
        connect(notifications.get(), &NotificationsModel::sigShowNewPushRule, this,
                &KivPushDialogViewModel::onShowNewRulePush);
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                [this] { m_delegate->clearDigests(); });
    }
}

void KivPushDialogViewModel::onGameDownloadPush(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Nubo apps are left to onNuboGameDownloadPush, which waits for their installation, so one
    // game doesn't get a card from both signals.
    if (!games || games->isNuboApp(gameId)
        || std::find(kNoDownloadCard.begin(), kNoDownloadCard.end(), gameId)
               != kNoDownloadCard.end())
        return;
    addGamePush(gameId);
}

void KivPushDialogViewModel::onNuboGameDownloadPush(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->isNuboApp(gameId))
        addGamePush(gameId);
}

void KivPushDialogViewModel::addGamePush(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    if (!games || !notifications)
        return;
    // The card is created from the game id alone, so its name, image and display time are stored
    // in the model beforehand.
    notifications->setPushContent(gameId, games->getGameDisplayName(gameId),
                                  games->getGameImage(gameId),
                                  games->getMsgPopupDisplaySeconds(gameId));
    m_delegate->addGameDigest(gameId);
}

void KivPushDialogViewModel::onPushMessageArrived(int count)
{
    MyNotifications::requestNotificationList(
        1, count,
        [weak = weak_from_this(), signIn = m_signIn](
            bool, std::vector<CommonDataType::Notification> notifications) {
            const auto self = weak.lock();
            if (self && self->m_signIn == signIn)
                self->schedulePopUps(notifications, false);
        });
}

void KivPushDialogViewModel::onReservationCheck(int count)
{
    // Follows the same pattern as onPushMessageArrived, but the entries are also recorded as
    // reservations.
    MyNotifications::requestReservationList(
        count, [weak = weak_from_this(), signIn = m_signIn](
                   bool, std::vector<CommonDataType::Notification> notifications) {
            const auto self = weak.lock();
            if (self && self->m_signIn == signIn)
                self->schedulePopUps(notifications, true);
        });
}

void KivPushDialogViewModel::schedulePopUps(
    const std::vector<CommonDataType::Notification> &notifications, bool keepReservations)
{
    QList<int> shown;
    // Walks from the back, so the first entry is scheduled last and ends lowest in the pop-up.
    // With ids 30, 20, 10 and 20 not a pop-up, 10 gets index 0 and 30 gets index 1; counting the
    // shown ones leaves no gap in the delays.
    for (auto it = notifications.rbegin(); it != notifications.rend(); ++it) {
        // Recorded before the pop-up filter, so a reservation that brings no card can still be
        // marked read later.
        if (keepReservations)
            m_reservations.append({it->extra_data.view_game_app_id, it->id});
        if (!isPopUp(*it))
            continue;
        m_delegate->scheduleMessageDigest(shown.size(), *it);
        shown.append(it->id);
    }
    const auto model = ModelProvider::getModel<NotificationsModel>();
    if (model && !shown.isEmpty())
        emit model->sigPushRead(shown);
}

void KivPushDialogViewModel::onSetReservationRead(int gameId)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    if (!notifications)
        return;
    notifications->setReserved(gameId, false);
    emit notifications->sigCreatOrCloseReservationTips(gameId, false);
    // Nothing is remembered, so there is no message to mark and the status is switched off right
    // away.
    if (m_reservations.isEmpty()) {
        emit notifications->sigSwitchReservationStatus(false);
        return;
    }
    // A game can have several entries, so the search doesn't stop at the first. With (5, 100), (7,
    // 101), (5, 102) and game 5, messages 100 and 102 are marked read and (7, 101) stays, so the
    // status signal waits until game 7 is handled too. erase() returns the next entry, which is
    // why the iterator advances just in the other branch.
    for (auto it = m_reservations.begin(); it != m_reservations.end();) {
        if (it->first == gameId) {
            notifications->markRead(it->second, {});
            it = m_reservations.erase(it);
        } else {
            ++it;
        }
    }
    if (m_reservations.isEmpty())
        emit notifications->sigSwitchReservationStatus(false);
}

void KivPushDialogViewModel::onShowNewRulePush(CommonDataType::PushRule rule)
{
    m_delegate->addRuleDigest(rule);
}
