#include "Random.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <random>

namespace Util {

namespace {

struct RandomSource
{
    std::mutex mutex;
    std::mt19937_64 generator{std::random_device{}()};
    std::deque<std::int64_t> sequence;
};

RandomSource &source()
{
    static RandomSource instance;
    return instance;
}

} // namespace

std::int64_t randomBetween(std::int64_t least, std::int64_t most)
{
    RandomSource &random = source();
    const std::lock_guard<std::mutex> lock(random.mutex);
    if (!random.sequence.empty()) {
        const std::int64_t value = random.sequence.front();
        random.sequence.pop_front();
        return std::clamp(value, least, most);
    }
    std::uniform_int_distribution<std::int64_t> draw(least, most);
    return draw(random.generator);
}

void setRandomSequence(std::vector<std::int64_t> values)
{
    RandomSource &random = source();
    const std::lock_guard<std::mutex> lock(random.mutex);
    random.sequence.assign(values.begin(), values.end());
}

} // namespace Util
