// One entry of the download menu: a game's or tool app's icon, name and status line, sizes,
// speeds, a two-layer progress bar, the percentage and a pause/resume button. The icon, name and
// status line of a game entry open the game's page; tool-app entries only show progress.
#pragma once

#include "KivMenuDownloadItemViewModel.h"
#include "KivSvgWidget.h"
#include "MyGamesTypes.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class KivMenuStateButton;
class KivTwoProgressBar;
class QLabel;
class QPushButton;

class KivMenuDownloadItem : public KivSvgWidget, public KivMenuDownloadItemViewModel::Delegate
{
    Q_OBJECT
public:
    KivMenuDownloadItem(const GameItemInfo &info, bool isToolApp, QWidget *parent = nullptr);
    ~KivMenuDownloadItem() override;

    int gameId() const { return m_info.gameId; }
    // 1 downloading, 4 paused, 11 complete or 15 verifying.
    int status() const { return m_status; }
    bool isToolApp() const { return m_isToolApp; }

    QPushButton *iconButton() const { return m_iconButton; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    QWidget *diskIcon() const { return m_diskIcon; }
    QLabel *diskSizeLabel() const { return m_diskSizeLabel; }
    QLabel *percentLabel() const { return m_percentLabel; }
    KivMenuStateButton *stateButton() const { return m_stateButton; }
    KivTwoProgressBar *progressBar() const { return m_progressBar; }
    QLabel *downloadSpeedLabel() const { return m_downloadSpeedLabel; }
    QLabel *diskSpeedLabel() const { return m_diskSpeedLabel; }
    // The emulator queue dialog, once a resume was refused.
    QDialog *queueDialog() const { return m_queueDialog; }

    // KivMenuDownloadItemViewModel::Delegate
    void setIcon(const QImage &image) override;
    void updateStatus(int status) override;
    // Only while downloading. The bar takes the progress's leading number (its integer part,
    // 0 to 100), the percentage shows that number as given.
    void setDownloadProgress(const QString &progress, const QString &currentSize,
                             const QString &totalSize, const QString &status,
                             const QString &speed, bool mainBar,
                             bool showPercentAndStatus) override;
    void setBuildProgress(const QString &progress, const QString &currentSize,
                          const QString &totalSize, const QString &status, const QString &speed,
                          bool showPercent) override;
    void setVerifyProgress(float progress) override;
    void showError(int errorCode) override;
    void setDiskInfoVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi();
    void openGamePage();
    // The state button: pauses a downloading entry, resumes a paused one.
    void onStateButtonClicked();
    void pause();
    void resume();
    void showMulDownloadTips();
    void setDownloadSpeed(const QString &value);
    void setDiskSpeed(const QString &value);

    GameItemInfo m_info;
    int m_status = 1;
    bool m_isToolApp;
    QPointer<QDialog> m_queueDialog; // a child of the main window
    std::shared_ptr<KivMenuDownloadItemViewModel> m_viewModel;

    QPushButton *m_iconButton = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QWidget *m_diskIcon = nullptr;
    QLabel *m_diskSizeLabel = nullptr;
    QLabel *m_percentLabel = nullptr;
    KivMenuStateButton *m_stateButton = nullptr;
    KivTwoProgressBar *m_progressBar = nullptr;
    QLabel *m_downloadSpeedLabel = nullptr;
    QLabel *m_diskSpeedLabel = nullptr;
};
