#include "KivLottieLabel.h"

#include "File.h"
#include "GuiUtil.h"

#include <QEvent>
#include <QImage>
#include <QTimer>

#include <rlottie.h>
#include <spdlog/spdlog.h>

#include <cmath>

namespace {

double usableRatio(double ratio)
{
    return ratio > 0 ? ratio : 1.0;
}

int scaled(int length, double ratio)
{
    const int product = int(length * ratio);
    return product > 0 ? product : length;
}

} // namespace

KivLottieLabelViewModel::KivLottieLabelViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

KivLottieLabelViewModel::~KivLottieLabelViewModel() = default;

void KivLottieLabelViewModel::init(const QSize &renderSize, double ratio)
{
    m_renderSize = renderSize;
    m_ratio = usableRatio(ratio);
    m_timer = std::make_unique<QTimer>();
    connect(m_timer.get(), &QTimer::timeout, this, &KivLottieLabelViewModel::onTimeout);
}

void KivLottieLabelViewModel::play(const QString &path)
{
    release();
    if (!load(path))
        return;
    m_timer->setInterval(int(1000 / m_animation->frameRate()));
    m_timer->start();
}

bool KivLottieLabelViewModel::load(const QString &path)
{
    m_json = Util::File::readFromFile(path).toStdString();
    std::unique_ptr<rlottie::Animation> animation
        = m_json.empty() ? nullptr
                         : rlottie::Animation::loadFromData(m_json, path.toStdString(), "", true);
    if (!animation || animation->totalFrame() == 0 || !(animation->frameRate() > 0)) {
        SPDLOG_WARN("[KivLottieLabel] unusable animation: {}", path.toStdString());
        m_json.clear();
        return false;
    }
    m_animation = std::move(animation);
    m_surfaceWidth = scaled(m_renderSize.width(), m_ratio);
    m_surfaceHeight = scaled(m_renderSize.height(), m_ratio);
    m_buffer.assign(size_t(m_surfaceWidth) * size_t(m_surfaceHeight), 0);
    m_frame = 0;
    onTimeout();
    return true;
}

void KivLottieLabelViewModel::onTimeout()
{
    if (!m_delegate || !m_animation)
        return;
    std::fill(m_buffer.begin(), m_buffer.end(), 0);
    rlottie::Surface surface(m_buffer.data(), size_t(m_surfaceWidth), size_t(m_surfaceHeight),
                             size_t(m_surfaceWidth) * 4);
    m_animation->renderSync(size_t(m_frame), surface, true);
    m_frame = int((size_t(m_frame) + 1) % m_animation->totalFrame());
    m_delegate->onFrameReady(m_buffer.data(), m_surfaceHeight, m_surfaceWidth * 4);
}

void KivLottieLabelViewModel::stopAtFirstFrame()
{
    if (m_timer)
        m_timer->stop();
    m_frame = 0;
    onTimeout();
    m_frame = 0;
}

void KivLottieLabelViewModel::resume()
{
    if (m_timer && m_animation)
        m_timer->start();
}

void KivLottieLabelViewModel::release()
{
    if (m_timer)
        m_timer->stop();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_animation.reset();
}

KivLottieLabel::KivLottieLabel(const QSize &renderSize, QWidget *parent)
    : QLabel(parent)
    , m_viewModel(std::make_shared<KivLottieLabelViewModel>(this))
    , m_renderSize(renderSize)
{
    setAlignment(Qt::AlignCenter);
    m_viewModel->init(renderSize, pixelRatio());
}

KivLottieLabel::~KivLottieLabel()
{
    m_viewModel->release();
}

double KivLottieLabel::pixelRatio() const
{
    return usableRatio(devicePixelRatioF());
}

void KivLottieLabel::setLottieFile(const QString &path)
{
    m_imagePath.clear();
    m_lottiePath = path;
    m_stopped = false;
    m_viewModel->play(path);
    if (!m_viewModel->hasAnimation()) {
        m_frames.clear();
        setPixmap(QPixmap());
    }
}

void KivLottieLabel::setImageFile(const QString &path)
{
    m_viewModel->release();
    m_frames.clear();
    m_stopped = false;
    m_lottiePath.clear();
    m_imagePath = path;
    renderImage();
}

void KivLottieLabel::stop()
{
    if (m_stopped)
        return;
    m_viewModel->stopAtFirstFrame();
    m_stopped = true;
}

void KivLottieLabel::start()
{
    if (!m_stopped)
        return;
    m_viewModel->resume();
    m_stopped = false;
}

void KivLottieLabel::renderImage()
{
    if (m_imagePath.isEmpty()) {
        setPixmap(QPixmap());
        return;
    }
    const double ratio = pixelRatio();
    QPixmap image;
    if (m_imagePath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        image = Util::svgPixmap(m_imagePath, m_renderSize, ratio);
    } else {
        image = QPixmap(m_imagePath).scaled(int(std::lround(m_renderSize.width() * ratio)),
                                            int(std::lround(m_renderSize.height() * ratio)),
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
    }
    setPixmap(image);
}

void KivLottieLabel::onFrameReady(const uint32_t *buffer, int height, int bytesPerLine)
{
    if (m_stopped)
        return;
    const QImage frame(reinterpret_cast<const uchar *>(buffer), bytesPerLine / 4, height,
                       bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    // The image only wraps the view model's buffer, which the next frame overwrites: copy it.
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(frame.copy()));
    pixmap->setDevicePixelRatio(m_viewModel->ratio());
    m_frames.push_back(std::move(pixmap));
    if (m_frames.size() == 2)
        m_frames.pop_front();
    setPixmap(*m_frames.back());
}

bool KivLottieLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal) {
        const double ratio = pixelRatio();
        if (!m_imagePath.isEmpty())
            renderImage();
        if (!m_lottiePath.isEmpty() && ratio != m_viewModel->ratio()) {
            m_viewModel->release();
            m_viewModel->init(m_renderSize, ratio);
            m_viewModel->play(m_lottiePath);
        }
    }
    return QLabel::event(event);
}
