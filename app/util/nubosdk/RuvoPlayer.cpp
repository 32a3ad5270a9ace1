#include "RuvoPlayer.h"

#include "RuvoCallGate.h"

RuvoPlayer::RuvoPlayer(int index, const RuvoFunctions &functions)
    : m_index(index), m_functions(functions)
{
}

template <typename F> F RuvoPlayer::function(F RuvoFunctions::*member) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_functions.*member;
}

template <typename F, typename... Args>
int RuvoPlayer::call(F RuvoFunctions::*member, Args... args) const
{
    // Entered before the pointer is read: once the unload closes the gate, no pointer is taken.
    const RuvoCallGate::Entry entry;
    return entry ? callOrFail(function(member), args...) : -1;
}


int RuvoPlayer::launchPlayer(const std::string &params)
{
    if (params.empty())
        return call(&RuvoFunctions::launchPlayer, m_index);
    return call(&RuvoFunctions::launchPlayerWithParams, m_index, params.c_str());
}

int RuvoPlayer::shutdownPlayer()
{
    return call(&RuvoFunctions::shutdownPlayer, m_index);
}

int RuvoPlayer::addPlayerCustomAction(const std::string &action)
{
    return call(&RuvoFunctions::addPlayerCustomAction, m_index, action.c_str());
}

int RuvoPlayer::showPlayerWindow()
{
    return call(&RuvoFunctions::showPlayerWindow, m_index);
}

int RuvoPlayer::hidePlayerWindow()
{
    return call(&RuvoFunctions::hidePlayerWindow, m_index);
}

int RuvoPlayer::getPlayerStatus()
{
    return call(&RuvoFunctions::getPlayerStatus, m_index);
}

int RuvoPlayer::launchApp(const std::string &packageName)
{
    return call(&RuvoFunctions::launchApp, m_index, packageName.c_str());
}

int RuvoPlayer::closeApp(const std::string &packageName)
{
    return call(&RuvoFunctions::closeApp, m_index, packageName.c_str());
}

int RuvoPlayer::installApp(const std::string &packagePath)
{
    return call(&RuvoFunctions::installApp, m_index, packagePath.c_str());
}

int RuvoPlayer::uninstallApp(const std::string &packageName)
{
    return call(&RuvoFunctions::uninstallApp, m_index, packageName.c_str());
}

int RuvoPlayer::getInstalledApps(TextTextHandler reply)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_installedApps = std::move(reply);
    }
    return call(&RuvoFunctions::getInstalledApps, m_index);
}

int RuvoPlayer::runCmd(const std::string &command)
{
    return call(&RuvoFunctions::runCmd, m_index, command.c_str());
}

int RuvoPlayer::connectPlayer()
{
    return call(&RuvoFunctions::connectPlayer, m_index);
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
