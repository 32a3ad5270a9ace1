// The age-verification model. This holds the signal the application object connects; the
// session subsystem brings the rest.
#pragma once

#include "Model.h"

#include <QObject>

class HighSchoolVerifyModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 39;

    void init() override {}
    void uninit() override {}

signals:
    void sigClearCookies();
};
