// What the client does differently for the T559 title (catalogue game id 37).
#pragma once

#include "Model.h"

#include <QObject>

class T559Model : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 33;

    void init() override {}
    void uninit() override {}

    // The id under which the title is downloaded, by the installation's channel: 69, or 70 and
    // 71 for two channels. Logged at warning level.
    virtual int GetGameDownloadGameId();

    // The index of the title's quality package that suits this machine. Without the title's
    // table of graphics adapters every machine gets 1.
    virtual int GetRecommendLevel(bool force);
};
