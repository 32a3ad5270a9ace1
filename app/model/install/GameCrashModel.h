// Classifies a game crash by the graphics adapters present.
#pragma once

#include "Model.h"

#include <QObject>

#include <utility>

class GameCrashModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 36;

    void init() override {}
    void uninit() override {}

    // Always true; the type is 0 with an NVIDIA adapter, else 2 with an AMD one, else 1. The game
    // id does not change it.
    std::pair<bool, int> crashType(int gameId);
};
