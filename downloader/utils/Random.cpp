#include "Random.h"

#include <mutex>
#include <random>

namespace fetchrelay::utils {

std::int64_t randomBetween(std::int64_t least, std::int64_t most)
{
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::int64_t> draw(least, most);
    const std::lock_guard<std::mutex> lock(mutex);
    return draw(generator);
}

} // namespace fetchrelay::utils
