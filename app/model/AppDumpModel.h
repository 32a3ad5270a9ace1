// The crash-report model: created first, by the application object. This holds its start; the
// crash-report adapter brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

class AppDumpModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 0;

    // Follows the user session (creating that model).
    void init() override;
    void uninit() override {}

private:
    void onUserInfoUpdated();
};
