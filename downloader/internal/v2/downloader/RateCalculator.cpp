/*
 * Bytes added from other threads gather in an atomic counter, which sample() empties on every tick
 * and turns into a bytes-per-second figure. The getters work on copies of these samples, kept in
 * time order, and GetRateStr formats the result through HumanizeBytes. No samples are taken before
 * the first Reset, since only that creates the ticker. The sample list and its timestamp have one
 * mutex and the ticker another, so a stop can wait for a running sample.
 */
#include "RateCalculator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fetchrelay::downloader {
namespace {

constexpr auto kSampleInterval = std::chrono::milliseconds(100);
constexpr std::size_t kMaxSamples = 50;
constexpr std::size_t kCountedSamples = 10;

int meanOf(const std::vector<double> &values)
{
    if (values.empty())
        return 0;
    return int(std::accumulate(values.begin(), values.end(), 0.0) / double(values.size()));
}

} // namespace

std::pair<std::string, std::string> HumanizeBytes(double value)
{
    static const char *const units[] = {" B", " KB", " MB", " GB", " TB", " PB", " EB"};
    // Small values, zero and negatives end here, because the logarithm below needs a positive
    // value.
    if (value < 10)
        return {fmt::format("{:.2f}", value), " B"};
    // The exponent picks the unit: 1536 gives floor(1.06) = 1, so 1536 / 1024 reads "1.50" and "
    // KB". The cap of 6 keeps the index inside the table.
    const int e = std::min(int(std::floor(std::log(value) / std::log(1024.0))), 6);
    const double number = std::floor(value / std::pow(1024.0, e) * 100 + 0.5) / 100;
    return {fmt::format("{:.2f}", number), units[e]};
}

RateCalculator::RateCalculator(Clock &clock)
    : m_clock(clock)
    , counterTime(clock.now())
{}

RateCalculator::~RateCalculator()
{
    stopSampling();
}

void RateCalculator::Reset()
{
    // The old ticker goes first, so that no late tick adds a sample from the previous run.
    stopSampling();
    {
        std::lock_guard<std::mutex> guard(lock);
        counterRecentRates.clear();
        counterTime = m_clock.now();
    }
    counterNumSinceLast = 0;
    byteDownloaded = 0;
    finished = false;
    std::lock_guard<std::mutex> guard(taskMutex);
    m_sampling = std::make_unique<Ticker>(m_clock, kSampleInterval, [this] { sample(); });
}

void RateCalculator::sample()
{
    const TimePoint now = m_clock.now();
    std::lock_guard<std::mutex> guard(lock);
    const double elapsed = std::chrono::duration<double>(now - counterTime).count();
    // Leaving before the exchange avoids a division by zero and keeps the counted bytes for the
    // next tick.
    if (elapsed == 0)
        return;
    // Reading and zeroing in one step puts bytes added meanwhile into either this sample or the
    // next.
    const std::int64_t bytes = counterNumSinceLast.exchange(0);
    counterRecentRates.push_back(double(bytes) / elapsed);
    if (counterRecentRates.size() > kMaxSamples)
        counterRecentRates.erase(counterRecentRates.begin());
    counterTime = now;
}

void RateCalculator::Add(std::int64_t n)
{
    counterNumSinceLast += n;
    byteDownloaded += n;
}

void RateCalculator::stopSampling()
{
    std::lock_guard<std::mutex> guard(taskMutex);
    m_sampling.reset();
}

void RateCalculator::Finish()
{
    stopSampling();
    finished = true;
}

int RateCalculator::GetRate() const
{
    if (finished)
        return 0;
    std::vector<double> samples;
    {
        std::lock_guard<std::mutex> guard(lock);
        samples = counterRecentRates;
    }
    // Only the copy is sorted; the member must stay oldest first for sample() and GetRateAverage.
    std::sort(samples.begin(), samples.end(), std::greater<double>());
    // With three samples the size stays three, so no zeros dilute the mean.
    samples.resize(std::min(samples.size(), kCountedSamples));
    return meanOf(samples);
}

int RateCalculator::GetRateAverage() const
{
    if (finished)
        return 0;
    std::lock_guard<std::mutex> guard(lock);
    const std::size_t count = std::min(counterRecentRates.size(), kCountedSamples);
    return meanOf(std::vector<double>(counterRecentRates.end() - std::ptrdiff_t(count),
                                      counterRecentRates.end()));
}

std::pair<int, std::string> RateCalculator::GetRateStr() const
{
    const int rate = GetRate();
    const auto [number, unit] = HumanizeBytes(rate);
    return {rate, fmt::format("{}{}/s", number, unit)};
}

} // namespace fetchrelay::downloader
