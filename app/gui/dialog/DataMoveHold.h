// A test hook of the data move: holds a move's thread at a named point until the test releases
// it. Never armed in the client.
#pragma once

class DataMoveHold
{
public:
    enum class Point {
        AfterFile,           // after the n-th copied file, before the copy goes on or stops
        BeforeCommit,        // the data is complete at the destination, nothing recorded yet
        BeforeSourceRemoval, // the records are written, the source is still whole
    };

    // The next thread to reach `point` (for AfterFile: its `file`-th file, from 1) waits there.
    static void arm(Point point, int file = 0);
    // Waits until a thread is held; false when `timeoutMs` passed first.
    static bool waitUntilHeld(int timeoutMs);
    // Lets a held thread go on and disarms the hold.
    static void release();

    // Called by the move thread at each point.
    static void reach(Point point, int file = 0);
};
