// The hub of window-level events: the main window, its tool bar and title bar, the store web view
// and the game pages talk through it. It also keeps three small pieces of shared state.
#pragma once

#include "Model.h"

#include <QObject>

#include <functional>
#include <mutex>
#include <optional>

class GlobalSignalModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 32;

    // The main window's state, or nothing while there is no main window. The main view manager
    // installs it when it creates the window; until then there is none.
    using MainWindowState = std::function<std::optional<Qt::WindowStates>()>;
    void setMainWindowState(MainWindowState state);

    // Connects the model's own sigWindowState and sigJsReady to its slots.
    void init() override;
    void uninit() override {}

    // Logs "[ws] js is ready? <flag>" and returns jsReady.
    bool isJsReady();
    // False without a main window or while it is minimised; logged as "[ws] window is hide" or
    // "[ws] window is show".
    bool isWindowShow();

    // Set by the start-up in an unreleased single-game channel; the tool bar acts on it once.
    bool singleGameChannelPending = false;
    // The tool bar's roll-up state: 1 rolled up, 0 not.
    int rollState = 1;
    // The scene the tool bar shows (0 store, 1 game pages); the exit handling reads it.
    int sceneType = 1;
    // The last value that reached onJsReady.
    bool jsReady = false;

public slots:
    void onJsReady(bool isReady);
    // Emits sigIsWindowShow with the shown state read from the main window itself.
    void onWindowStateChanged(int state);

signals:
    void sigTitleDocketBackBtnClicked();
    void sigUpdateBackBtnEnable(bool enable);
    void fullscreenModeChanged(bool fullscreen);
    void sigWindowShowMaximize(bool maximized);
    void sigWindowState(int state);
    void sigMainPageScroll(bool scrolToTop);
    void sigIsWindowShow(bool isShow);
    void sigJsReady(bool isReady);
    void sigSwitchToStore();
    void sigProcessDelayedLaunchChannelCheck();

private:
    std::mutex m_mutex;
    MainWindowState m_mainWindowState;
};
