// The model that frees physical memory when the player is away. This holds the last-click
// time the native event filter writes; the install management brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

#include <atomic>

class FreePhysicalMemoryModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 43;

    void init() override {}
    // Removes every connection of the model.
    void uninit() override;

    // The player's last left click, in seconds since the epoch.
    std::atomic<qint64> lastClickTime{0};
};
