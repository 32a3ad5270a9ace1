// The updater's one visible window: the new version, the release notes, the progress bar with
// its percentage and a close button that asks before the update is left. The download fills the
// first half of the bar; while the installer runs the bar creeps by 2 a second up to 98. A
// confirmed exit and a finished install end the process with 0.
#pragma once

#include "KivDialog.h"
#include "KivUpgradeDialogViewModel.h"

#include <memory>

class QLabel;
class QProgressBar;

namespace update {

class KivExitUpgradeTip;

class KivUpgradeDialog : public KivDialog, public KivUpgradeDialogViewModel::Delegate
{
    Q_OBJECT

public:
    // `launch` is how the engine starts aria2 (tests pass a stand-in).
    KivUpgradeDialog(QWidget *parent, const QString &version, const QString &notice,
                     const QString &md5, const QString &url, const QString &encodedFileName,
                     AriaLaunch launch = {});

    void showDownloadProgress(int percent) override;
    void showInstalling() override;
    void showInstallFinished() override;

    // Accepts the dialog, then ends the process with 0.
    void closeDialog();
    // One tick of the install animation.
    void installTick();

    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *percentLabel() const { return m_percentLabel; }
    QLabel *versionLabel() const { return m_versionLabel; }
    QPushButton *upgradeCloseButton() const { return m_closeButton; }
    KivExitUpgradeTip *exitTip() const { return m_exitTip; }
    const std::shared_ptr<KivUpgradeDialogViewModel> &viewModel() const { return m_viewModel; }

protected:
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void confirmExit();
    QWidget *addRow(QVBoxLayout *rows, const QString &objectName, int height);

    std::shared_ptr<KivUpgradeDialogViewModel> m_viewModel;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_closeButton = nullptr;
    KivExitUpgradeTip *m_exitTip = nullptr;
    QLabel *m_percentLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    int m_installTimerId = 0;
};

} // namespace update
