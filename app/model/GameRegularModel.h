// The game install and update model. This holds what the native event filter asks of it; the
// install management brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

class GameRegularModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 5;

    void init() override {}
    void uninit() override {}

    // The running state of the game's downloader; false when it has none.
    virtual bool isDownloading(int gameId) const;
};
