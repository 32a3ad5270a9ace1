#include "DataMoveHold.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

struct HoldState
{
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false;
    DataMoveHold::Point point = DataMoveHold::Point::AfterFile;
    int file = 0;
    bool held = false;
};

HoldState &state()
{
    static HoldState instance;
    return instance;
}

} // namespace

void DataMoveHold::arm(Point point, int file)
{
    HoldState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.armed = true;
    s.point = point;
    s.file = file;
    s.held = false;
}

bool DataMoveHold::waitUntilHeld(int timeoutMs)
{
    HoldState &s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return s.held; });
}

void DataMoveHold::release()
{
    HoldState &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.armed = false;
    s.held = false;
    s.changed.notify_all();
}

void DataMoveHold::reach(Point point, int file)
{
    HoldState &s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.armed || s.held || s.point != point || s.file != file)
        return;
    s.held = true;
    s.changed.notify_all();
    s.changed.wait(lock, [&] { return !s.armed; });
}
