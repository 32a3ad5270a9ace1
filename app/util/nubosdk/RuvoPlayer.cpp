#include "RuvoPlayer.h"

RuvoPlayer::RuvoPlayer(int index, const RuvoFunctions &functions)
    : m_index(index), m_functions(functions)
{
}

template <typename F> F RuvoPlayer::function(F RuvoFunctions::*member) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_functions.*member;
}


int RuvoPlayer::launchPlayer(const std::string &params)
{
    if (params.empty())
        return callOrFail(function(&RuvoFunctions::launchPlayer), m_index);
    return callOrFail(function(&RuvoFunctions::launchPlayerWithParams), m_index, params.c_str());
}

int RuvoPlayer::shutdownPlayer()
{
    return callOrFail(function(&RuvoFunctions::shutdownPlayer), m_index);
}

int RuvoPlayer::addPlayerCustomAction(const std::string &action)
{
    return callOrFail(function(&RuvoFunctions::addPlayerCustomAction), m_index, action.c_str());
}

int RuvoPlayer::showPlayerWindow()
{
    return callOrFail(function(&RuvoFunctions::showPlayerWindow), m_index);
}

int RuvoPlayer::hidePlayerWindow()
{
    return callOrFail(function(&RuvoFunctions::hidePlayerWindow), m_index);
}

int RuvoPlayer::getPlayerStatus()
{
    return callOrFail(function(&RuvoFunctions::getPlayerStatus), m_index);
}

int RuvoPlayer::launchApp(const std::string &packageName)
{
    return callOrFail(function(&RuvoFunctions::launchApp), m_index, packageName.c_str());
}

int RuvoPlayer::closeApp(const std::string &packageName)
{
    return callOrFail(function(&RuvoFunctions::closeApp), m_index, packageName.c_str());
}

int RuvoPlayer::installApp(const std::string &packagePath)
{
    return callOrFail(function(&RuvoFunctions::installApp), m_index, packagePath.c_str());
}

int RuvoPlayer::uninstallApp(const std::string &packageName)
{
    return callOrFail(function(&RuvoFunctions::uninstallApp), m_index, packageName.c_str());
}

int RuvoPlayer::getInstalledApps(TextTextHandler reply)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_installedApps = std::move(reply);
    }
    return callOrFail(function(&RuvoFunctions::getInstalledApps), m_index);
}

int RuvoPlayer::runCmd(const std::string &command)
{
    return callOrFail(function(&RuvoFunctions::runCmd), m_index, command.c_str());
}

int RuvoPlayer::connectPlayer()
{
    return callOrFail(function(&RuvoFunctions::connectPlayer), m_index);
}

void RuvoPlayer::setPlayerHandlers(PlayerHandlers handlers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_player = std::move(handlers);
}

void RuvoPlayer::setAppHandlers(AppHandlers handlers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_app = std::move(handlers);
}

void RuvoPlayer::setRuntimeErrorHandler(CodeHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_runtimeError = std::move(handler);
}

void RuvoPlayer::setAppLaunchErrorHandler(TextCodeHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_appLaunchError = std::move(handler);
}

void RuvoPlayer::setFunctions(const RuvoFunctions &functions)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_functions = functions;
}

RuvoPlayer::PlayerHandlers RuvoPlayer::playerHandlers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_player;
}

RuvoPlayer::AppHandlers RuvoPlayer::appHandlers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_app;
}

RuvoPlayer::CodeHandler RuvoPlayer::runtimeErrorHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runtimeError;
}

RuvoPlayer::TextCodeHandler RuvoPlayer::appLaunchErrorHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_appLaunchError;
}

RuvoPlayer::TextTextHandler RuvoPlayer::installedAppsHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_installedApps;
}
