// The crash-report model, created first by the application object: it configures the crash-report
// library and keeps the signed-in user's fields in its reports.
#pragma once

#include "Model.h"

#include <QObject>

class AppDumpModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 0;

    // Follows the user session (creating that model), then configures and starts the handler.
    void init() override;
    void uninit() override {}

public slots:
    // Copies the signed-in user's name, id and the web API address into the report parameters.
    void onUserInfoUpdated();
};
