// A rate meter: bytes are counted from any task, a tick of the clock turns them into a rate every
// 100 ms and keeps the last 50 samples (about five seconds); readers get the mean of the ten best
// samples, the mean of the ten newest, and texts such as "1.50 MB/s".
#pragma once

#include "base/task/Clock.h"
#include "base/task/Ticker.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::downloader {

// (number, unit): "%.2f" of the value in the unit chosen by its size, " B" to " EB".
std::pair<std::string, std::string> HumanizeBytes(double value);

class RateCalculator
{
public:
    explicit RateCalculator(Clock &clock = Clock::real());
    ~RateCalculator();
    RateCalculator(const RateCalculator &) = delete;
    RateCalculator &operator=(const RateCalculator &) = delete;

    // Starts afresh: no samples, nothing counted, sampling anew.
    void Reset();
    void Add(std::int64_t n);
    // Stops the sampling (waiting for a sample being taken); rates read 0 until the next Reset.
    // Nothing on a meter that is not sampling.
    void Finish();

    std::int64_t GetDownloaded() const { return byteDownloaded.load(); }
    // The mean of the ten largest samples; 0 without samples or once finished.
    int GetRate() const;
    // The mean of the ten newest samples; 0 without samples or once finished.
    int GetRateAverage() const;
    // GetRate() and its text ("1.50 MB/s").
    std::pair<int, std::string> GetRateStr() const;

private:
    void sample();
    void stopSampling();

    Clock &m_clock;
    std::vector<double> counterRecentRates;
    std::atomic<std::int64_t> counterNumSinceLast{0};
    TimePoint counterTime;
    std::atomic<std::int64_t> byteDownloaded{0};
    std::atomic<bool> finished{false};
    mutable std::mutex lock;
    std::mutex taskMutex;
    std::unique_ptr<Ticker> m_sampling; // the sampling ticks of the last Reset
};

} // namespace fetchrelay::downloader
