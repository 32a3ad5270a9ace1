// The updater's application object: its model registry (id 1, the updater's store), its window
// manager, and the start-up that checks the command line and runs the update dialog.
#pragma once

#include "ModelProvider.h"

#include <QApplication>

#include <memory>

namespace update {

class KivMainViewManager;

class KivApplication : public QApplication
{
    Q_OBJECT

public:
    KivApplication(int &argc, char **argv);
    ~KivApplication() override;

    // "ZorvaGamesUpdate", "ZorvaGames", "Orlimar"; before the application object exists.
    static void setApplicationNames();
    // The registry's factory: id 1 is the store, every other id none.
    static std::shared_ptr<Model> createModel(int id);

    // The release notes: Base64 of UTF-8, characters outside the alphabet skipped.
    static QString decodeNotice(const QString &base64);

    // Logger, meta types, HTTP, message handler.
    void initialize();
    // True when the update cannot run (too few arguments); otherwise runs the dialog modally.
    bool startup();
    void shutdown();

    std::shared_ptr<Model> getModel(int id) { return m_models.getModel(id); }
    std::shared_ptr<KivMainViewManager> viewManager();

private:
    void loadTranslations();

    ModelProvider m_models;
    std::shared_ptr<KivMainViewManager> m_viewManager;
    bool m_shutDown = false;
};

} // namespace update
