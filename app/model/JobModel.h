// The game job model. This holds its registry entry; the game runtime brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

class JobModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 24;

    void init() override {}
    void uninit() override {}
};
