/*
 * Paints the picture its view model last handed over and reports being shown or hidden back to it.
 * Pictures arrive through the delegate methods, are kept in m_image and are drawn at the next
 * paint event. Showing the widget prepares the player and refreshes the video, and hiding it tells
 * the view model that the page was left.
 */
#include "T8BackgroundWidget.h"

#include "KivBackgroundWidget.h"
#include "KivMainViewManager.h"
#include "LauncherConfig.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <QPainter>

#include <spdlog/spdlog.h>

namespace {

constexpr int kMaskHeight = 200;

} // namespace

T8BackgroundWidget::T8BackgroundWidget(int edition, QWidget *parent)
    : QLabel(parent)
    , m_edition(edition)
    , m_viewModel(std::make_shared<T8BackgroundWidgetViewModel>(edition, this))
    , m_topMask(QStringLiteral(":/tarnfell/icon/tarnfell/top_mask.png"))
    , m_bottomMask(QStringLiteral(":/tarnfell/icon/tarnfell/bottom_mask.png"))
{
    // Attaching can call straight back into this widget as the delegate, so it waits until the
    // members are initialised.
    m_viewModel->onAttached(
        {{QStringLiteral("gameId"), QString::number(LauncherConfig::gameIdForEdition(edition))}});
}

T8BackgroundWidget::~T8BackgroundWidget()
{
    SPDLOG_DEBUG("~T8BackgroundWidget");
    m_viewModel->onDestroy();
}

void T8BackgroundWidget::setImage(QImage image)
{
    m_nextImage = std::move(image);
    // A null image leaves the last picture in place instead of blanking the page.
    if (!m_nextImage.isNull()) {
        m_image = std::move(m_nextImage);
        m_nextImage = QImage();
    }
    update();
}

void T8BackgroundWidget::showStill(QImage image)
{
    setImage(std::move(image));
}

bool T8BackgroundWidget::isShown()
{
    return isVisible();
}

void T8BackgroundWidget::setBottomMaskVisible(bool shown)
{
    m_bottomMaskShown = shown;
    update();
}

void T8BackgroundWidget::notifyVideoPlayed(bool play)
{
    emit sigBgVideoPlayed(play);
}

bool T8BackgroundWidget::takesFrameSink()
{
    // With this answer the view model passes no frame sink when it starts the player.
    return false;
}

void T8BackgroundWidget::paintEvent(QPaintEvent *event)
{
    if (m_image.isNull() || width() == 0 || height() == 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image, coverSourceRect(size(), m_image.size()));
    if (!m_topMask.isNull())
        painter.drawImage(QRect(0, 0, width(), kMaskHeight), m_topMask);
    // On a widget 720 px high the bottom mask covers y = 520 to 720.
    if (!m_bottomMask.isNull() && m_bottomMaskShown)
        painter.drawImage(QRect(0, height() - kMaskHeight, width(), kMaskHeight), m_bottomMask);
}

void T8BackgroundWidget::showEvent(QShowEvent *event)
{
    const MainWindow *window = getMainWindow();
    // A show event in a minimised window starts nothing; the view model does this work when the
    // window state changes back.
    if (!window || !window->isMinimized()) {
        // The player is created only if this edition's game is the last one selected. It has to
        // come before the refresh, since a cached video is not started without a player.
        if (ModelProvider::getModel<RepositoryModel>()->lastGameId()
            == LauncherConfig::gameIdForEdition(m_edition))
            m_viewModel->createFfmpegWork();
        m_viewModel->checkBgVideoNeedPlay();
        m_viewModel->refreshBgVideo();
    }
    QLabel::showEvent(event);
}

void T8BackgroundWidget::hideEvent(QHideEvent *event)
{
    m_viewModel->onSwitchToOtherPage();
    QLabel::hideEvent(event);
}
