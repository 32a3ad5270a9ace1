// Posted window messages as Qt events: the stand-in for message-only windows and PostMessage.
//
// A MessageWindow lives on the thread that creates it and handles the messages posted to its
// handle there, in posting order, when that thread processes its Qt events (PumpPostedMessages).
// Any thread may post. A message that is never handled (the handle is dead, or the window closed
// before its turn) is released: its `dropped` function runs instead, so a payload it owns is
// freed. WM_CLOSE closes the window: messages queued behind it are released unhandled.
//
// Message 1025 carries a task (a qbase::Task, lparam): the window runs it once on its thread and
// releases it; a task whose message is never handled is released unrun.
#pragma once

#include "task.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace tkit {

using WindowHandle = std::uint64_t;

constexpr unsigned kWmClose = 0x0010;
constexpr unsigned kWmUser = 0x0400;
constexpr unsigned kWmTask = kWmUser + 1; // 1025

class MessageWindow : public QObject
{
public:
    // Registers the window and gives it its handle.
    MessageWindow();
    ~MessageWindow() override;

    WindowHandle handle() const { return m_handle; }

protected:
    // Handles one message on the window's thread. The default closes the window for WM_CLOSE,
    // runs the task of message 1025 and ignores everything else; an override passes the
    // messages it does not handle on to it.
    virtual std::intptr_t HandleMessage(unsigned message, std::uintptr_t wparam,
                                        std::intptr_t lparam);
    // Unregisters the window and deletes it once control returns to the event loop; messages
    // still queued are released unhandled.
    void Close();

private:
    bool event(QEvent *event) override;

    WindowHandle m_handle;
    bool m_closed = false;
};

// Queues the message for `window`. False when no such window exists: `dropped` has then run.
bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wparam,
                 std::intptr_t lparam, std::function<void()> dropped = {});

// Posts message 1025 carrying `task` to `window`. False when no such window exists: the task has
// then been released unrun.
bool PostTaskMessage(WindowHandle window, qbase::Task *task);

// Creates the application object on the calling thread when the process has none; it stays for
// the life of the process. Then prepares the web engine's environment for a headless run, so
// callers make it before they start threads. Without a display the application made here is a
// core one, which runs posted messages but no window: false then, as without any application.
// An application the caller made stays as it is.
bool EnsureApplication();

// Handles the messages posted to the calling thread's windows; when none is pending, waits up
// to `wait_ms` for the first. Nothing without an application object.
void PumpPostedMessages(int wait_ms);

} // namespace tkit
