#include "KivBackgroundWidget.h"

#include "GameIdParams.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <QDebug>
#include <QPainter>

QRect coverSourceRect(const QSize &widget, const QSize &image)
{
    if (widget.isEmpty() || image.isEmpty())
        return QRect(QPoint(0, 0), image);
    const double w = widget.width();
    const double h = widget.height();
    const double W = image.width();
    const double H = image.height();
    if (float(w / h) > float(W / H)) {
        const double s = w / W;
        const int e = int((s * H - h) / s * 0.5);
        return QRect(0, e, image.width(), image.height() - 2 * e);
    }
    const double s = h / H;
    const int e = int((s * W - w) / s * 0.5);
    return QRect(e, 0, image.width() - 2 * e, image.height());
}

KivBackgroundWidget::KivBackgroundWidget(QWidget *parent, const ViewParams &params)
    : QLabel(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<KivBackgroundWidgetViewModel>(this))
{
    m_viewModel->onAttached(m_params);
    m_viewModel->initBg();
}

KivBackgroundWidget::~KivBackgroundWidget()
{
    m_viewModel->onDestroy();
    qDebug() << "~KivBackgroundWidget";
}

void KivBackgroundWidget::showPendingImage()
{
    if (m_currentImage.isNull())
        return;
    if (!m_pendingImage.isNull()) {
        m_currentImage = m_pendingImage;
        m_pendingImage = QImage();
    }
    update();
}

bool KivBackgroundWidget::isBackgroundVisible()
{
    return isVisible();
}

void KivBackgroundWidget::setPendingImage(QImage image)
{
    m_pendingImage = std::move(image);
    if (!m_pendingImage.isNull()) {
        m_currentImage = m_pendingImage;
        m_pendingImage = QImage();
    }
    update();
}

bool KivBackgroundWidget::wantsDirectFrames()
{
    return false;
}

void KivBackgroundWidget::paintEvent(QPaintEvent *event)
{
    if (m_currentImage.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_currentImage, coverSourceRect(size(), m_currentImage.size()));
}

void KivBackgroundWidget::resizeEvent(QResizeEvent *)
{
    update();
}

void KivBackgroundWidget::showEvent(QShowEvent *event)
{
    const MainWindow *window = getMainWindow();
    if (!window || !window->isMinimized()) {
        int gameId = 0;
        setGameIdFromParams(m_params, gameId);
        if (gameId != 0 && gameId == ModelProvider::getModel<RepositoryModel>()->lastGameId())
            m_viewModel->createFfmpegWork();
        m_viewModel->checkBgVideoNeedPlay();
        m_viewModel->updateVideo();
    }
    QLabel::showEvent(event);
}

void KivBackgroundWidget::hideEvent(QHideEvent *event)
{
    m_viewModel->onSwitchToOtherPage();
    QLabel::hideEvent(event);
}
