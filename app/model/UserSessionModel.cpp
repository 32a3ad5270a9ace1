#include "UserSessionModel.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SqlModel.h"

void UserSessionModel::loadSession()
{
    UserInfo stored;
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        stored = repository->tokenInfo();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_user = stored;
    }
    emit sigUserInfoUpdated();
}

std::string UserSessionModel::getToken() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user.token;
}

std::string UserSessionModel::getUserId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_user.userId;
}

bool UserSessionModel::isLogin() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_user.token.empty() && !m_user.userId.empty();
}

bool UserSessionModel::isSpecialAccountLogin() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_user.token.empty() && !m_user.userId.empty()
           && (m_user.type == 11 || m_user.type == 12);
}

void UserSessionModel::resetUserInfo()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_user = UserInfo();
    }
    // The next brief-list fetch loads the hidden games of whoever signs in next.
    if (const auto hidden = ModelProvider::getModel<SqlModel>())
        hidden->clearLoaded();
}
