/*
 * Takes one picture from an address to the screen. The address comes from the view model on a
 * library update, or from the owner through the same method; the fetched bytes then come back to
 * this widget, which decodes them, scales them and hands them to the mask label. Whether the
 * parameters hold a game id decides two things: if the widget starts hidden, and if the bytes also
 * go to the download cache.
 */
#include "KivLogoWidget.h"

#include "KivLabels.h"
#include "Downloader.h"
#include "PictureFetch.h"

#include <QDebug>
#include <QPixmap>
#include <QVBoxLayout>

KivLogoWidget::KivLogoWidget(QWidget *parent, const ViewParams &params)
    : QWidget(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<KivLogoWidgetViewModel>(this))
    , m_layout(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // A game's logo waits for its picture; a card shows its picture area from the start and
    // fetches its picture afresh each time.
    if (showsGameLogo())
        hide();
    m_viewModel->setUp(m_params);
}

KivLogoWidget::~KivLogoWidget()
{
    qDebug() << "~KivLogoWidget";
}

void KivLogoWidget::setMaskRadius(int aspectMode, float scale)
{
    m_aspectMode = aspectMode;
    m_scale = scale;
}

void KivLogoWidget::setLogoLabel(const QSize &size, Qt::Alignment alignment, int radius)
{
    // The label gets the scale only when it is created, so a later setMaskRadius changes the size
    // pictures are scaled to but not the scale the label was given.
    if (!m_maskLabel)
        m_maskLabel = new KivMaskLabel(m_scale, this);
    m_maskLabel->setFixedSize(size);
    m_maskLabel->m_radius = radius;
    m_maskLabel->setStyleSheet(QStringLiteral("background: transparent"));
    m_layout->addWidget(m_maskLabel, 0, alignment);
}

void KivLogoWidget::setMaskState(int state)
{
    // The state lives in the label alone, so one set before setLogoLabel is dropped, not
    // remembered.
    if (!m_maskLabel)
        return;
    m_maskLabel->m_state = state;
    // repaint() paints at once instead of waiting for the event loop.
    m_maskLabel->repaint();
}

void KivLogoWidget::updateLogo(const std::string &address)
{
    if (address.empty())
        return;
    // Passing the widget as the receiver ends the connection with it, so the captured `this` is
    // not used after destruction.
    fetchPicture(address, this, [this](bool success, std::string url, std::string bytes) {
        onIconDownloaded(success, url, bytes);
    });
}

void KivLogoWidget::onIconDownloaded(bool success, const std::string &url, const std::string &bytes)
{
    if (!success)
        return;
    if (isHidden())
        show();
    QPixmap picture;
    if (!decodePicture(bytes, picture) || !m_maskLabel)
        return;
    // For a 100 x 60 label and a scale of 1.5 the target is 150 x 90; aspect mode 1 then turns a
    // 300 x 300 picture into 90 x 90.
    const QSize target = m_maskLabel->size() * double(m_scale);
    m_maskLabel->setPixmap(picture.scaled(target, Qt::AspectRatioMode(m_aspectMode),
                                          Qt::SmoothTransformation));
    if (showsGameLogo())
        Util::Net::DownloadCache::instance()->downloadToFile(url, bytes);
}

bool KivLogoWidget::showsGameLogo() const
{
    return m_params.contains(QStringLiteral("gameId"));
}
