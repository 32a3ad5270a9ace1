// The strip's text line and controls: the percent, the status and the speed with the time left on
// the left; pause/continue, cancel and "start the game when installed" on the right. It follows
// the pipeline's states: the buttons show while downloading and hide for the patch.
#pragma once

#include "T8ProgressInfoViewModel.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;

class T8ProgressInfo : public QWidget, public T8ProgressInfoViewModel::Delegate
{
    Q_OBJECT

public:
    // A second pause or continue within this time is put back.
    static constexpr qint64 kToggleIntervalMs = 3000;

    explicit T8ProgressInfo(int edition, QWidget *parent = nullptr);
    ~T8ProgressInfo() override;

    // "45.3%" with one decimal; 100 or more empties the figure and hides its box. The status
    // shows `desc` as it is.
    void showPercent(float value, const QString &desc);
    // "LOW_SPEED", or "<speed>|<time left>" (a text without "|" is all speed, the time unknown);
    // an empty text changes nothing.
    void showSpeed(const QString &text);
    void setAutoStartHidden(bool hidden);

    // The view model's delegate.
    void setStatusText(QString text) override;
    void setSpeedText(QString text) override;
    void setCancelHidden(bool hidden) override;
    void setPauseHidden(bool hidden) override;
    void clearTexts() override;

    QWidget *percentBox() const { return m_percentBox; }
    QLabel *percentLabel() const { return m_percent; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *speedLabel() const { return m_speed; }
    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *cancelButton() const { return m_cancel; }
    QRadioButton *autoStartButton() const { return m_autoStart; }

public slots:
    void onCancelButtonClicked();
    void onCancelDownload();
    void onEnterState(int state);
    void onLeaveState(int state);
    void onDownloadAction(int flag);
    void onInitAction();
    void onDownloadToogle(bool toogle);
    void onAboutToPatch();

private:
    void buildLeftGroup();
    void buildRightGroup();
    void setPercentText(float value);
    // Unchecks (or checks) the pause button without its toggle handling.
    void setPausedQuietly(bool paused);
    bool isPausedDownload() const;

    const int m_edition;
    std::shared_ptr<T8ProgressInfoViewModel> m_viewModel;
    QWidget *m_percentBox = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_speed = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_cancel = nullptr;
    QRadioButton *m_autoStart = nullptr;
    qint64 m_lastToggleMs = 0;
};
