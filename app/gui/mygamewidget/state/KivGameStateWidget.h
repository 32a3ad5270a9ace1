// The launch area at the bottom right of a game's page: the game's main button and, below it,
// the version page or the progress panel (status, percentage, bar, size and speed). It owns the
// button's view model and decides only looks, from the state the game's machine is in.
#pragma once

#include "KivGameStateWidgetViewModel.h"
#include "ViewParams.h"

#include <QWidget>

#include <memory>

class KivGameStateButton;
class KivProgressBar;
class KivQrCodeInstructionsWidget;
class KivSvgWidget;
class QHBoxLayout;
class QLabel;
class QSignalBlocker;
class QStackedLayout;
class QVBoxLayout;

class KivGameStateWidget : public QWidget, public KivGameStateWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    // `params` holds "gameId" as decimal text; without it the game id is 0.
    KivGameStateWidget(QWidget *parent, const ViewParams &params);
    ~KivGameStateWidget() override;

    // The game's page was shown: uses up a pending scheme start of this game.
    void whenShow();
    void clearPendingFlag();
    void setButtonEnabled(bool enabled);
    // Shows the registration-limit mark above the button, or hides it.
    void setOverlayVisible(bool visible);

    // Delegate.
    void updateDownloadProgress(int gameId, const QString &progress, const QString &currentSize,
                                const QString &totalSize, const QString &speed,
                                const QString &downloadStatus) override;
    void updateProgressTips(int gameId, const QString &progress, const QString &tips,
                            const QString &downloadStatus) override;
    void updateGameState() override;
    void resetProgress() override;
    void animateClick() override;
    void applyGameColors(const QString &buttonGradient, const QString &progressBarColor) override;
    void setBadgeCount(int count) override;
    void setMenuDot(bool visible, const QString &colour) override;
    void setMenuOpen(bool open) override;
    void setProgressPercent(int percent) override;
    void setButtonDisabled(bool disabled) override;
    void setVerifyProgress(float percent) override;
    void refreshGameColors() override;
    void setVerifying(bool verifying) override;
    void setStateIcon(const QString &icon, const QString &textImage) override;

signals:
    void clicked();
    void sigUpdateButtonDisableStatus(int gameId, bool disable);
    void sigUpdateRegLimitStatus();
    // For the game pages; the widget does not emit it.
    void buttonCheckLimitStatus();

public slots:
    void onShowQrCodeQuestionWindow(int gameId);
    void onHoverIn();
    void onHoverOut();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class GameStateViewTest;

    void buildBlurBackground();
    void setupGameStateWidget();
    QWidget *buildVersionPage();
    QWidget *buildProgressPage();
    QWidget *buildSpeedRow();
    void onStateButtonClicked();
    void onMenuClicked();
    // This game is the last one shown, or the current volume of the two-volume title.
    bool isLastOrCurrentVolume() const;
    // The deferred check after the page was shown: a game whose install folder is gone is
    // offered its uninstall.
    void checkForceUninstall();

    // The looks of the table of states.
    void showDetails(bool shown);
    void showVerifyLook();
    void showVersionPage();
    void applyVersionLabelRule();
    void showBeginText();
    void showInterruptedProgress();
    void applyQrCodeTipsRule();
    bool usesBlurredBackground() const;

    std::shared_ptr<KivGameStateWidgetViewModel> viewModel;
    QVBoxLayout *rootLayout = nullptr;
    KivGameStateButton *stateButton = nullptr;
    bool shown = false;
    QLabel *detailLabel = nullptr;
    QLabel *statusLabel = nullptr;
    QLabel *percentLabel = nullptr;
    QLabel *sizeLabel = nullptr;
    QLabel *speedLabel = nullptr;
    KivSvgWidget *speedIcon = nullptr;
    bool speedShown = false;
    QWidget *progressPage = nullptr;
    KivProgressBar *progressBar = nullptr;
    KivQrCodeInstructionsWidget *qrInstructionsWindow = nullptr;
    QString lastSpeedText;
    std::unique_ptr<QSignalBlocker> menuButtonBlocker;
    QHBoxLayout *speedRowLayout = nullptr;
    int gameId = 0;
    QStackedLayout *pageStack = nullptr;
    QLabel *versionLabel = nullptr;
    QLabel *regLimitedLabel = nullptr;
    bool keepLastProgress = false;
    // The button was disabled while the game is being removed (Removing, id 32).
    bool disabledWhileRemoving = false;
    QString savedStatusText;
    QWidget *bgPanel = nullptr;
};
