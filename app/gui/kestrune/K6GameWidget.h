// The K6 title's game page (game 37): its QML page over the whole widget (K6BackgroundWidget),
// the native column laid over it (social links, the level-and-content panel, the download tip,
// a hidden countdown), the bottom warning line, the QR-code sign-in tip and instructions window,
// and the title's game actions (GameUtil), which it creates and owns.
#pragma once

#include "GameWidgetBase.h"
#include "K6GameWidgetViewModel.h"

#include <QPointer>

#include <memory>

class ArrowTip;
class QAbstractButton;
class ReservationTips;
class GameUtil;
class K6BackgroundWidget;
class KivQrCodeInstructionsWidget;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class RightArrowTip;

class K6GameWidget : public GameWidgetBase, public K6GameWidgetViewModel::Delegate
{
    Q_OBJECT

public:
    static constexpr int kColumnTopUp = 72;
    static constexpr int kColumnTopDown = 114;
    static constexpr int kRollMs = 250;
    static constexpr int kLogoDelayMs = 200;
    static constexpr int kUninstallDelayMs = 300;

    explicit K6GameWidget(int gameId, QWidget *parent = nullptr);
    ~K6GameWidget() override;

    int gameId() const { return m_gameId; }
    GameUtil &gameUtil() const { return *m_gameUtil; }
    K6GameWidgetViewModel &viewModel() const { return *m_viewModel; }
    K6BackgroundWidget *background() const { return m_background; }
    ArrowTip *qrCodeTip() const { return m_qrCodeTip; }
    RightArrowTip *downloadTip() const { return m_downloadTip; }
    QLabel *warningLine() const { return m_warningLine; }
    QVBoxLayout *rightColumn() const { return m_rightColumn; }
    // The shell's context-menu button; null when the client installed none.
    QAbstractButton *menuButton() const { return m_menuButton; }
    ReservationTips *reservationTips() const { return m_reservationTips; }

    // The QR-code tip's place for the page's size: x = width - tip width - 318, moved left by
    // m - 60 when the side margin m = max(40, (width - 1200) / 2) exceeds 60; y = height - 83.
    static QPoint qrCodeTipPosition(const QSize &page, int tipWidth);
    static int sideMargin(int width);

    void whenShow() override;
    void whenHide() override;

    // K6GameWidgetViewModel::Delegate
    void setDownloadTipVisible(bool show) override;
    void setDownloadTipTime(int minutes) override;
    void rollContent(bool isUp) override;
    void animateLogo(bool isUp) override;

public slots:
    void onShowQrCodeQuestionWindow(int gameId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildRightColumn();
    void checkUninstallRequest();
    QString downloadTipText(const QString &minutes) const;

    const int m_gameId;
    bool m_shownOnce = false;
    std::shared_ptr<K6GameWidgetViewModel> m_viewModel;
    std::shared_ptr<GameUtil> m_gameUtil;
    K6BackgroundWidget *m_background = nullptr;
    QHBoxLayout *m_mainLayout = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    RightArrowTip *m_downloadTip = nullptr;
    ArrowTip *m_qrCodeTip = nullptr;
    QPointer<KivQrCodeInstructionsWidget> m_qrCodeInstructions;
    QLabel *m_warningLine = nullptr;
    QAbstractButton *m_menuButton = nullptr;
    ReservationTips *m_reservationTips = nullptr;
};
