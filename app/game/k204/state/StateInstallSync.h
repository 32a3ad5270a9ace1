// State 10: verification and installation while the download still runs, beside the download
// state (or as the current state when the manager enters it). One worker verifies each package
// as it completes, the other installs each verified one. Failed verifications and missing
// install files are collected and handed over together once the download is complete.
//
// It stays after leave until both workers have quit; once left, its workers' results are
// reported but move the pipeline no more.
#pragma once

#include "state/StateBase.h"

#include <QString>
#include <QStringList>

#include <memory>

class WorkerDlVerifySync;
class WorkerInstallSync;
struct WorkerMessage;

class StateInstallSync : public StateBase
{
public:
    explicit StateInstallSync(StateHost *manager);
    ~StateInstallSync() override;

    void enter() override;
    void leave() override;
    void update() override;
    // The download's writer has finished: unless every package is verified, the verifier runs
    // again (once its current run has quit), and the failed names are handed over.
    void onDownloadComplete() override;
    // Hands the collected failed names over as one failure 13; nothing when there are none.
    void reportFailedFiles();

private:
    void updateDescription();
    // Returns true when the tick ends here.
    bool handleVerifierMessage(const WorkerMessage &message);
    void handleInstallerMessage(const WorkerMessage &message);
    void addFailed(const QString &name);
    void quit();

    std::unique_ptr<WorkerDlVerifySync> m_verifier;
    // Shared: the manager hands it its extractor's reports for as long as it lives.
    std::shared_ptr<WorkerInstallSync> m_installer;
    QString m_verifyNumber = QStringLiteral("0");
    QString m_installNumber = QStringLiteral("0");
    int m_packageCount = 0;
    bool m_installerEnded = false;
    bool m_verifierEnded = false;
    bool m_restartVerifier = false;
    QStringList m_failed;
};
