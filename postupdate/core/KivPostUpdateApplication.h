// The post-update program's application object: its model registry (ids 0 to 3) and the choice
// of its one mode.
#pragma once

#include "ModelProvider.h"

#include <QCoreApplication>

#include <memory>

namespace postupdate {

class KivPostUpdateApplication : public QCoreApplication
{
    Q_OBJECT

public:
    KivPostUpdateApplication(int &argc, char **argv);

    // The client's names, so that the data folder and the settings store are the client's;
    // before the application object exists.
    static void setApplicationNames();
    // The registry's factory: 0 replacement, 1 removal, 2 settings, 3 graphics cards; other
    // ids none.
    static std::shared_ptr<Model> createModel(int id);

    // True when the program is finished (no mode, or the removal found nothing to start and
    // ended the process); false when removals run and the event loop must run. The replacement
    // ends the process itself.
    bool startup(int argc);

    ModelProvider &models() { return m_models; }

private:
    ModelProvider m_models;
};

} // namespace postupdate
