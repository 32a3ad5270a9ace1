#include "DataMoveThreads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Registry
{
    std::mutex mutex;
    std::condition_variable ended;
    std::vector<std::shared_ptr<DataMoveControl>> running;
    std::function<void()> allEnded;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

std::shared_ptr<DataMoveControl> RunningDataMoves::add()
{
    auto control = std::make_shared<DataMoveControl>();
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.running.push_back(control);
    return control;
}

void RunningDataMoves::finished(const std::shared_ptr<DataMoveControl> &control)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.running.erase(std::remove(r.running.begin(), r.running.end(), control), r.running.end());
    if (r.running.empty() && r.allEnded)
        std::exchange(r.allEnded, {})();
    r.ended.notify_all();
}

void RunningDataMoves::stopAllAndWait()
{
    Registry &r = registry();
    std::unique_lock<std::mutex> lock(r.mutex);
    for (const auto &control : r.running)
        control->stop = true;
    r.ended.wait(lock, [&] { return r.running.empty(); });
}

bool RunningDataMoves::stopAll(std::function<void()> ended)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.running.empty())
        return false;
    for (const auto &control : r.running)
        control->stop = true;
    r.allEnded = std::move(ended);
    return true;
}
