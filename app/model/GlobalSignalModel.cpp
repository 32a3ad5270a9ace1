#include "GlobalSignalModel.h"

#include <spdlog/spdlog.h>

void GlobalSignalModel::setMainWindowState(MainWindowState state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mainWindowState = std::move(state);
}

void GlobalSignalModel::init()
{
    connect(this, &GlobalSignalModel::sigWindowState, this,
            &GlobalSignalModel::onWindowStateChanged);
    connect(this, &GlobalSignalModel::sigJsReady, this, &GlobalSignalModel::onJsReady);
}

bool GlobalSignalModel::isJsReady()
{
    SPDLOG_INFO("[ws] js is ready? {}", jsReady);
    return jsReady;
}

bool GlobalSignalModel::isWindowShow()
{
    std::optional<Qt::WindowStates> state;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mainWindowState)
            state = m_mainWindowState();
    }
    const bool shown = state && !state->testFlag(Qt::WindowMinimized);
    if (shown)
        SPDLOG_INFO("[ws] window is show");
    else
        SPDLOG_INFO("[ws] window is hide");
    return shown;
}

void GlobalSignalModel::onJsReady(bool isReady)
{
    jsReady = isReady;
}

void GlobalSignalModel::onWindowStateChanged(int)
{
    emit sigIsWindowShow(isWindowShow());
}
