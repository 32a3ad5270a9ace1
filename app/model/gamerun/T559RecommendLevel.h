// The T559 title's recommended quality package: from a scrambled table of graphics adapters
// (name in lower case, level without battery, level with battery), and for adapters the table
// does not list, from memory, video memory and the video controller. The level is determined
// once and kept; a forced call determines it again over the kept value. Any thread.
#pragma once

#include "SystemInfoLayer.h"

#include <QString>

#include <memory>
#include <mutex>

class T559RecommendLevel
{
public:
    // `tablePath`: the scrambled table; `layer`: the system facts, the process-wide layer at call
    // time when null.
    explicit T559RecommendLevel(QString tablePath,
                                std::shared_ptr<platform::SystemInfoLayer> layer = nullptr);

    // The one of the process, over the table the client ships.
    static T559RecommendLevel &instance();

    int level(bool force);
    // The name of the first display adapter, as it describes itself; empty without one.
    QString gpuName() const;

private:
    std::shared_ptr<platform::SystemInfoLayer> layer() const;
    int determine();
    bool controllerPasses(const QString &adapterName);

    const QString m_tablePath;
    const std::shared_ptr<platform::SystemInfoLayer> m_layer;
    std::mutex m_mutex;
    int m_cache = -1;
    bool m_controllerFlag = true;
    bool m_controllerChecked = false;
};
