#include "BenchmarkApp.h"

#include "BenchmarkLog.h"
#include "CommandLine.h"
#include "Measurements.h"
#include "ReportForm.h"

namespace benchmark {

namespace {

const char *const kSection = "benchmark";

} // namespace

BenchmarkContext::BenchmarkContext(std::string directory, Measurements &measurements)
    : m_directory(std::move(directory))
    , m_measurements(measurements)
{}

bool BenchmarkContext::checkIdentity()
{
    if (m_settings.load(settingsPath()))
        m_storedId = m_settings.find(kSection, "ID").value_or(std::string());

    m_identity.diskId = trimmedSerial(m_measurements.diskSerial());
    m_identity.cpu = m_measurements.cpu().brand;
    m_identity.memory = std::to_string(m_measurements.physicalMemoryMb());
    if (const auto adapter = m_measurements.mainAdapter()) {
        m_identity.gpu = std::to_string(adapter->vendorId) + '|' + std::to_string(adapter->deviceId)
                         + '|' + adapter->name;
    }
    m_identity.computed = md5Hex(identityText(m_identity));
    m_identity.match = !m_storedId.empty() && m_storedId == m_identity.computed;
    return m_identity.match;
}

void BenchmarkContext::run(bool unchanged)
{
    if (unchanged)
        return;
    // The identity goes first: a run that dies in a driver is not repeated at every start.
    m_storedId = m_identity.computed;
    m_settings.setText(kSection, "ID", m_storedId);
    m_settings.save(settingsPath());

    Scores scores;
    const CpuFacts cpu = m_measurements.cpu();
    scores.cpu = cpu.score;
    scores.cores = cpu.cores;
    scores.physicalMemoryMb = m_measurements.physicalMemoryMb();
    scores.memory = m_measurements.memoryScore();
    const auto adapter = m_measurements.mainAdapter();
    scores.videoMemoryMb = adapter ? adapter->videoMemoryMb : 0;
    scores.gpu = m_measurements.gpuScore();

    m_scores = scoresLine(scores);
    m_identity.scores = m_scores;
    m_level = recommendedLevel(scores);
    m_settings.setInteger(kSection, "Setting", m_level);
    m_settings.setText(kSection, "scores", m_scores);
    m_settings.save(settingsPath());
}

void runBenchmarkApp(const std::string &commandLine, Measurements &measurements,
                     const ReportClock &clock)
{
    const CommandLine parsed = parseCommandLine(commandLine);
    switch (parsed.form) {
    case Form::None:
        return;
    case Form::Report: {
        logDebug("Parse post paras...");
        ReportForm form(clock);
        form.run(parsed);
        return;
    }
    case Form::Benchmark: {
        BenchmarkContext context(parsed.directory, measurements);
        context.run(context.checkIdentity());
        return;
    }
    }
}

} // namespace benchmark
