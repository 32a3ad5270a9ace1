#include "EngineSettings.h"

#include "base/log/Log.h"

namespace fetchrelay::download {

std::size_t BuildTuning::groupIndexFor(std::int64_t stageSize) const
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].maxSize >= stageSize)
            return i;
    }
    return groups.size() - 1;
}

EngineSettings::EngineSettings()
    : m_tuning(std::make_shared<const BuildTuning>())
{}

BuildTuningPtr EngineSettings::tuning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tuning;
}

void EngineSettings::setTuning(BuildTuning tuning)
{
    auto installed = std::make_shared<const BuildTuning>(std::move(tuning));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tuning = std::move(installed);
}

bool EngineSettings::GlobalRepairMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_repairMode;
}

std::vector<std::string> EngineSettings::GlobalRepairFiles() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_repairFiles;
}

void EngineSettings::SetRepairMode(bool repair, std::vector<std::string> repairFiles)
{
    FR_LOG.info("set repair mode:", repair);
    FR_LOG.info("set repair files:", log::goList(repairFiles));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_repairMode = repair;
    m_repairFiles = std::move(repairFiles);
}

std::string EngineSettings::GlobalHeadSaveVersion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headSaveVersion;
}

std::string EngineSettings::GlobalHeadSaveVersionTag() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_headSaveVersionTag;
}

void EngineSettings::setHeadSaveVersion(std::string version, std::string tag)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_headSaveVersion = std::move(version);
    m_headSaveVersionTag = std::move(tag);
}

bool EngineSettings::shouldReportFolderReadFailure(TimePoint now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lastReportTime && now - *m_lastReportTime <= std::chrono::seconds(10))
        return false;
    m_lastReportTime = now;
    return true;
}

} // namespace fetchrelay::download
