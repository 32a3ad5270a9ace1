/*
 * Keeps the social settings in one record, which init fills from the repository and a successful
 * web reply later replaces. The getters read that record; each setter changes one field and hands
 * the whole record to saveSocialSettings. Saving does nothing until requestUserSettings has been
 * called, so that call must come before edits that are meant to last.
 */
#include "SettingsModel.h"

#include "LogicRequest.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "ServerErrorMessage.h"
#include "UserSessionModel.h"

#include <QDebug>

#include <spdlog/spdlog.h>

void SettingsModel::init()
{
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        m_socialSettings = repository->settingSocial();
}

void SettingsModel::requestUserSettings()
{
    m_userSettingsRequested = true;
    // The reply may come after the model is gone; the lambda then locks a null pointer and drops
    // it. weak_from_this needs the model to be owned by a shared_ptr, otherwise the pointer is
    // empty and no reply gets through.
    std::weak_ptr<Model> weak = weak_from_this();
    LogicRequest().getUserSettings([weak](SettingSocialResp reply) {
        if (const auto self = std::static_pointer_cast<SettingsModel>(weak.lock()))
            self->onUserSettings(std::move(reply));
    });
}

void SettingsModel::onUserSettings(SettingSocialResp reply)
{
    if (!reply.ok)
        return;
    if (reply.code != 200) {
        qDebug() << "Http request error.";
        return;
    }
    m_socialSettings = reply.data;
    // Stored before the signal, so a directly connected slot finds the new values in the
    // repository too. The record is assigned without the setters, so nothing is posted back to the
    // server.
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->setSetingSocial(m_socialSettings);
    emit sigUpdateSocialSettings();
    qDebug() << QString::fromStdString(getServerErrorMessage(reply.code));
}

int SettingsModel::invisibleTo() const
{
    return m_socialSettings.invisible_to;
}

int SettingsModel::gameProfileVisibleTo() const
{
    return m_socialSettings.game_profile_visible_to;
}

bool SettingsModel::isGameProfileVisible() const
{
    return m_socialSettings.is_game_profile_visible;
}

bool SettingsModel::isSearchable() const
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Only the answer is overridden: the stored flag stays as it is, and saveSocialSettings still
    // sends it.
    if (session && session->isSpecialAccountLogin())
        return false;
    return m_socialSettings.searchable;
}

bool SettingsModel::isInvisible() const
{
    return m_socialSettings.is_invisible;
}

void SettingsModel::setIsInvisible(bool invisible)
{
    m_socialSettings.is_invisible = invisible;
    saveSocialSettings();
}

void SettingsModel::setInvisibleTo(int choice)
{
    // Choice 0 is stored as 1, and invisibleTo returns that 1, so a dialog index is the getter's
    // value minus one.
    m_socialSettings.invisible_to = choice + 1;
    saveSocialSettings();
}

void SettingsModel::setSearchable(bool searchable)
{
    m_socialSettings.searchable = searchable;
    saveSocialSettings();
}

void SettingsModel::setGameProfileVisible(bool visible)
{
    m_socialSettings.is_game_profile_visible = visible;
    saveSocialSettings();
}

void SettingsModel::setGameProfileVisibleTo(int choice)
{
    m_socialSettings.game_profile_visible_to = choice + 1;
    saveSocialSettings();
}

void SettingsModel::saveSocialSettings()
{
    // Until then an edit lives only in memory.
    if (!m_userSettingsRequested)
        return;
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->setSetingSocial(m_socialSettings);
    LogicRequest().postUserSettings(nlohmann::json(m_socialSettings), [](ResponseBase reply) {
        if (!reply.ok || reply.code != 200)
            SPDLOG_WARN("social settings not saved: code {} {}", reply.code, reply.msg);
    });
}
