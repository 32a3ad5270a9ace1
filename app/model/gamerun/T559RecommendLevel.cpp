#include "T559RecommendLevel.h"

#include "GameRunCatalogue.h"
#include "HexValue.h"
#include "SystemInfo.h"
#include "VideoControllerQuery.h"

#include <QFile>

#include <spdlog/spdlog.h>

namespace {

constexpr qint64 kT559MiB = 1024 * 1024;
constexpr float kEnoughMemoryBytes = 12.0f * 1024 * 1024 * 1024;
constexpr float kEnoughVideoMemoryBytes = 5.0f * 1024 * 1024 * 1024;

} // namespace

T559RecommendLevel::T559RecommendLevel(QString tablePath,
                                       std::shared_ptr<platform::SystemInfoLayer> layer)
    : m_tablePath(std::move(tablePath)), m_layer(std::move(layer))
{
}

T559RecommendLevel &T559RecommendLevel::instance()
{
    initGameRunResources();
    static T559RecommendLevel level(QStringLiteral(":/config/config/37/dev.bin"));
    return level;
}

std::shared_ptr<platform::SystemInfoLayer> T559RecommendLevel::layer() const
{
    return m_layer ? m_layer : platform::SystemInfoLayer::instance();
}

QString T559RecommendLevel::gpuName() const
{
    return Util::SystemFacts(layer()).primaryGpuName();
}

int T559RecommendLevel::level(bool force)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!force && m_cache >= 0)
        return m_cache;
    return determine();
}

int T559RecommendLevel::determine()
{
    QFile file(m_tablePath);
    const std::string scrambled = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString()
                                                                 : std::string();
    if (scrambled.empty()) {
        m_cache = 1;
        return m_cache;
    }

    Util::SystemFacts facts(layer());
    const QString gpu = facts.primaryGpuName().toLower();
    SPDLOG_INFO("Recommand Level: gpu is {}", gpu.toStdString());
    const bool laptop = facts.hasBattery();

    QString table = QString::fromStdString(Util::decodeHexValue(scrambled)).trimmed();
    table.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &line : table.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() >= 3 && fields[0] == gpu) {
            m_cache = fields[laptop ? 2 : 1].toInt();
            break;
        }
    }
    SPDLOG_INFO("Recommand Level: {} match gpu", m_cache != -1);

    const float memoryBytes = static_cast<float>(facts.getMemoryStatus().totalMB * kT559MiB);
    const bool memoryLow = !(memoryBytes >= kEnoughMemoryBytes);
    SPDLOG_INFO("Recommand Level: {} memory low", memoryLow);

    if (m_cache < 0) {
        const QString adapter = facts.primaryGpuName();
        qint64 videoMemory = 0;
        for (const Util::GpuAdapterInfo &info : facts.getGpuNames()) {
            if (info.name == adapter) {
                videoMemory = info.dedicatedVideoMemoryMB * kT559MiB;
                break;
            }
        }
        const bool videoMemoryLow = adapter.isEmpty()
                                    || !(static_cast<float>(videoMemory) >= kEnoughVideoMemoryBytes);
        const bool controller = controllerPasses(adapter);
        m_cache = controller && !memoryLow && !videoMemoryLow ? 1 : 0;
    }
    if (m_cache == 1 && memoryLow)
        m_cache = 0;
    return m_cache;
}

bool T559RecommendLevel::controllerPasses(const QString &adapterName)
{
    if (!m_controllerChecked) {
        if (const auto controllers = platform::queryVideoControllers(layer())) {
            for (const platform::VideoControllerProperties &properties : *controllers) {
                if (properties.value(QStringLiteral("Name")) != adapterName)
                    continue;
                if (properties.value(QStringLiteral("AdapterCompatibility")) == QLatin1String("NVIDIA")
                    && properties.value(QStringLiteral("AdapterDACType")) == QLatin1String("Internal"))
                    m_controllerFlag = false;
                break;
            }
        }
        m_controllerChecked = true;
    }
    return m_controllerFlag;
}
