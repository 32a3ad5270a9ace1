// The threads of the data moves: one detached thread per move, registered here while it runs so
// that the application can stop every move and wait for it before the models close.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

// What the dialog and the application share with one running move.
struct DataMoveControl
{
    // Cancels the copy while it is not complete; a completed move is never undone.
    std::atomic<bool> stop{false};
};

class RunningDataMoves
{
public:
    // A new move's control, registered until finished is called with it.
    static std::shared_ptr<DataMoveControl> add();
    // Called last by a move's thread.
    static void finished(const std::shared_ptr<DataMoveControl> &control);
    // Asks every running move to stop and waits until each thread has ended (its roll-back done,
    // or the records of a completed move written). Not from a move's own thread.
    static void stopAllAndWait();
    // Asks every running move to stop. False when none runs; otherwise `ended` is called once,
    // from the thread of the move that ends last, and stopAllAndWait returns only after that call.
    static bool stopAll(std::function<void()> ended);
};
